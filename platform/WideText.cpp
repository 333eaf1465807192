#include "platform/WideText.h"

#include <algorithm>

int64_t WideArg::AsSigned() const {
    if (m_kind == Kind::Signed) return m_signed;
    if (m_bits >= 64) return static_cast<int64_t>(m_unsigned);
    return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(m_unsigned)));
}

uint64_t WideArg::AsUnsigned() const {
    if (m_kind == Kind::Unsigned || m_kind == Kind::Char) return m_unsigned;
    if (m_bits >= 64) return static_cast<uint64_t>(m_signed);
    return static_cast<uint32_t>(static_cast<int32_t>(m_signed));
}

namespace {

// Collects output, dropping what does not fit in the limit.
class Output {
  public:
    Output(char16_t* buffer, size_t limit) : m_buffer(buffer), m_limit(limit) {}
    explicit Output(std::u16string* text) : m_text(text), m_limit(SIZE_MAX) {}

    void Put(char16_t c) {
        if (m_count >= m_limit) return;
        if (m_text)
            m_text->push_back(c);
        else
            m_buffer[m_count] = c;
        ++m_count;
    }
    void Put(std::u16string_view text) {
        for (char16_t c : text) Put(c);
    }
    void Repeat(char16_t c, int64_t n) {
        for (int64_t i = 0; i < n && m_count < m_limit; ++i) Put(c);
    }
    size_t count() const { return m_count; }

  private:
    char16_t* m_buffer = nullptr;
    std::u16string* m_text = nullptr;
    size_t m_limit;
    size_t m_count = 0;
};

struct Spec {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int64_t width = 0;
    int64_t precision = -1;
};

// Widths and precisions beyond this are cut: the output is bounded anyway.
constexpr int64_t kMaxWidth = 1 << 20;

void PutPadded(Output& out, const Spec& spec, std::u16string_view prefix, std::u16string_view body,
               bool zeroPad) {
    const int64_t length = static_cast<int64_t>(prefix.size() + body.size());
    const int64_t pad = spec.width > length ? spec.width - length : 0;
    if (!spec.left && !zeroPad) out.Repeat(u' ', pad);
    out.Put(prefix);
    if (!spec.left && zeroPad) out.Repeat(u'0', pad);
    out.Put(body);
    if (spec.left) out.Repeat(u' ', pad);
}

void PutInteger(Output& out, const Spec& spec, char16_t conversion, const WideArg& arg) {
    const bool isSigned = conversion == u'd' || conversion == u'i';
    uint64_t magnitude = 0;
    bool negative = false;
    if (isSigned) {
        const int64_t v = arg.AsSigned();
        negative = v < 0;
        magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else {
        magnitude = arg.AsUnsigned();
    }
    const unsigned base = (conversion == u'x' || conversion == u'X') ? 16 : 10;
    const char16_t* digits = conversion == u'X' ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string body;
    for (uint64_t v = magnitude; v != 0; v /= base) body.push_back(digits[v % base]);
    const int64_t precision = std::min(spec.precision, kMaxWidth);
    while (static_cast<int64_t>(body.size()) < (precision < 0 ? 1 : precision)) body.push_back(u'0');
    if (precision == 0 && magnitude == 0) body.clear();
    std::reverse(body.begin(), body.end());

    std::u16string prefix;
    if (negative)
        prefix = u"-";
    else if (isSigned && spec.plus)
        prefix = u"+";
    else if (isSigned && spec.space)
        prefix = u" ";
    if (spec.alternate && base == 16 && magnitude != 0) prefix += conversion == u'X' ? u"0X" : u"0x";
    PutPadded(out, spec, prefix, body, spec.zero && !spec.left && spec.precision < 0);
}

void Format(Output& out, std::u16string_view format, const WideArg* args, size_t count) {
    size_t next = 0;
    auto takeInteger = [&](size_t* index, int64_t* value) {
        if (*index >= count || !args[*index].IsInteger()) return false;
        *value = args[*index].AsSigned();
        ++*index;
        return true;
    };
    size_t i = 0;
    while (i < format.size()) {
        const char16_t c = format[i];
        if (c != u'%') {
            out.Put(c);
            ++i;
            continue;
        }
        const size_t start = i++;
        Spec spec;
        size_t index = next;
        bool ok = true;
        for (; i < format.size(); ++i) {
            const char16_t f = format[i];
            if (f == u'-')
                spec.left = true;
            else if (f == u'+')
                spec.plus = true;
            else if (f == u' ')
                spec.space = true;
            else if (f == u'#')
                spec.alternate = true;
            else if (f == u'0')
                spec.zero = true;
            else
                break;
        }
        if (i < format.size() && format[i] == u'*') {
            ++i;
            int64_t w = 0;
            if (takeInteger(&index, &w)) {
                if (w < 0) spec.left = true, w = -w;
                spec.width = std::min(w, kMaxWidth);
            } else {
                ok = false;
            }
        } else {
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
                spec.width = std::min(spec.width * 10 + (format[i++] - u'0'), kMaxWidth);
        }
        if (i < format.size() && format[i] == u'.') {
            ++i;
            spec.precision = 0;
            if (i < format.size() && format[i] == u'*') {
                ++i;
                int64_t p = 0;
                if (takeInteger(&index, &p))
                    spec.precision = p < 0 ? -1 : std::min(p, kMaxWidth);
                else
                    ok = false;
            } else {
                while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
                    spec.precision = std::min(spec.precision * 10 + (format[i++] - u'0'), kMaxWidth);
            }
        }
        while (i < format.size() &&
               (format[i] == u'h' || format[i] == u'l' || format[i] == u'L' || format[i] == u'j' ||
                format[i] == u'z' || format[i] == u't' || format[i] == u'w'))
            ++i;
        if (i >= format.size()) {
            out.Put(format.substr(start));
            return;
        }
        const char16_t conversion = format[i++];
        const std::u16string_view literal = format.substr(start, i - start);
        if (conversion == u'%' && ok) {
            out.Put(u'%');
            continue;
        }
        const WideArg* arg = (ok && index < count) ? &args[index] : nullptr;
        switch (conversion) {
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X':
                if (!arg || !arg->IsInteger()) break;
                PutInteger(out, spec, conversion, *arg);
                next = index + 1;
                continue;
            case u'c':
                if (!arg || (!arg->IsInteger() && arg->kind() != WideArg::Kind::Char)) break;
                PutPadded(out, spec, u"",
                          std::u16string(1, static_cast<char16_t>(arg->AsUnsigned() & 0xFFFF)), false);
                next = index + 1;
                continue;
            case u's': {
                if (!arg) break;
                std::u16string body;
                if (arg->kind() == WideArg::Kind::WideString)
                    body = arg->Wide();
                else if (arg->kind() == WideArg::Kind::NarrowString)
                    body = WidenBytes(arg->Narrow());
                else
                    break;
                if (spec.precision >= 0 && static_cast<int64_t>(body.size()) > spec.precision)
                    body.resize(static_cast<size_t>(spec.precision));
                PutPadded(out, spec, u"", body, false);
                next = index + 1;
                continue;
            }
            default:
                break;
        }
        out.Put(literal);
    }
}

}  // namespace

size_t FormatWideArgs(char16_t* buffer, size_t capacity, std::u16string_view format, const WideArg* args,
                      size_t count) {
    if (!buffer || capacity == 0) return 0;
    Output out(buffer, capacity - 1);
    Format(out, format, args, count);
    buffer[out.count()] = 0;
    return out.count();
}

std::u16string FormatWideArgs(std::u16string_view format, const WideArg* args, size_t count) {
    std::u16string text;
    Output out(&text);
    Format(out, format, args, count);
    return text;
}

size_t WideLength(const char16_t* text) {
    if (!text) return 0;
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

std::u16string WidenBytes(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

std::string NarrowBytes(std::u16string_view text) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) narrow.push_back(static_cast<char>(c & 0xFF));
    return narrow;
}
