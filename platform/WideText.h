#pragma once
// Wide text is UTF-16 in char16_t. FormatWide is the one wide formatter: printf-style formats
// with typed arguments. It knows the conversions %d %i %u %x %X %c %s and %%, each with the flags
// - + space # 0, a width and a precision (either may be *, taking an integer argument); length
// modifiers (h, l, ll, ...) are accepted and ignored, since every argument carries its own type.
//
// Each conversion takes the next unused argument when that argument has its type: an integer
// for %d %i %u %x %X and for a * width or precision; a character or an integer for %c; a wide or
// narrow string for %s (narrow strings are widened byte by byte; a null string is empty). A
// conversion without such an argument, and any conversion not in the list, is written out
// literally and takes nothing, so a translated text used as a format never reads a missing
// argument.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class WideArg {
  public:
    enum class Kind { None, Signed, Unsigned, Char, WideString, NarrowString };

    WideArg() = default;
    WideArg(char16_t c) : m_kind(Kind::Char), m_unsigned(c) {}
    WideArg(char c) : m_kind(Kind::Char), m_unsigned(static_cast<unsigned char>(c)) {}
    WideArg(bool b) : m_kind(Kind::Signed), m_signed(b ? 1 : 0), m_bits(32) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    WideArg(T v)
        : m_kind(Kind::Signed), m_signed(v), m_bits(sizeof(T) < 4 ? 32 : static_cast<int>(sizeof(T) * 8)) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
    WideArg(T v)
        : m_kind(Kind::Unsigned),
          m_unsigned(v),
          m_bits(sizeof(T) < 4 ? 32 : static_cast<int>(sizeof(T) * 8)) {}
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    WideArg(T v) : WideArg(static_cast<std::underlying_type_t<T>>(v)) {}
    WideArg(const char16_t* s)
        : m_kind(Kind::WideString), m_wide(s ? std::u16string_view(s) : std::u16string_view()) {}
    WideArg(char16_t* s) : WideArg(static_cast<const char16_t*>(s)) {}
    WideArg(std::u16string_view s) : m_kind(Kind::WideString), m_wide(s) {}
    WideArg(const std::u16string& s) : m_kind(Kind::WideString), m_wide(s) {}
    WideArg(const char* s)
        : m_kind(Kind::NarrowString), m_narrow(s ? std::string_view(s) : std::string_view()) {}
    WideArg(char* s) : WideArg(static_cast<const char*>(s)) {}
    WideArg(std::string_view s) : m_kind(Kind::NarrowString), m_narrow(s) {}
    WideArg(const std::string& s) : m_kind(Kind::NarrowString), m_narrow(s) {}

    Kind kind() const { return m_kind; }
    bool IsInteger() const { return m_kind == Kind::Signed || m_kind == Kind::Unsigned; }
    // The value read as signed or as unsigned of the argument's own width, as printf would.
    int64_t AsSigned() const;
    uint64_t AsUnsigned() const;
    std::u16string_view Wide() const { return m_wide; }
    std::string_view Narrow() const { return m_narrow; }

  private:
    Kind m_kind = Kind::None;
    int64_t m_signed = 0;
    uint64_t m_unsigned = 0;
    int m_bits = 32;
    std::u16string_view m_wide;
    std::string_view m_narrow;
};

// A format, which may be given as a null pointer (an empty format).
struct WideFormat {
    std::u16string_view text;
    WideFormat(const char16_t* s) : text(s ? std::u16string_view(s) : std::u16string_view()) {}
    WideFormat(std::u16string_view s) : text(s) {}
    WideFormat(const std::u16string& s) : text(s) {}
};

// Formats into buffer, at most capacity - 1 units and a terminating 0 (nothing when capacity is
// 0). Gives the number of units written before the terminator.
size_t FormatWideArgs(char16_t* buffer, size_t capacity, std::u16string_view format, const WideArg* args,
                      size_t count);
std::u16string FormatWideArgs(std::u16string_view format, const WideArg* args, size_t count);

template <typename... Args>
std::u16string FormatWide(WideFormat format, const Args&... args) {
    const WideArg list[] = {WideArg(args)..., WideArg()};
    return FormatWideArgs(format.text, list, sizeof...(Args));
}

template <typename... Args>
size_t FormatWideInto(char16_t* buffer, size_t capacity, WideFormat format, const Args&... args) {
    const WideArg list[] = {WideArg(args)..., WideArg()};
    return FormatWideArgs(buffer, capacity, format.text, list, sizeof...(Args));
}

// Units up to the terminating 0; 0 for a null pointer.
size_t WideLength(const char16_t* text);
// Byte by byte, as the player name travels between the settings store and the screen.
std::u16string WidenBytes(std::string_view text);
std::string NarrowBytes(std::u16string_view text);
