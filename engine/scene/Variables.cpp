#include "engine/scene/Variables.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Log.h"

namespace {

// The C library's white space in the "C" locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int32_t Saturate(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Leading blanks, an optional sign, then digits of `base` (16 also takes an optional "0x" or
// "0X" before the digits, as strtol does) up to the first other character. The magnitude is
// accumulated in 64 bits and stops growing once it is beyond the 32-bit range.
int32_t ParseInteger(const char* p, int base) {
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
    const int64_t limit = int64_t{1} << 32;
    int64_t magnitude = 0;
    for (;; ++p) {
        const int digit = HexDigit(*p);
        if (digit < 0 || digit >= base) break;
        if (magnitude < limit) magnitude = magnitude * base + digit;
    }
    return Saturate(negative ? -magnitude : magnitude);
}

// Decides an out-of-range decimal text: overflow (infinity) or underflow (zero).
bool IsOverflow(const char* first, const char* last) {
    const char* exponent = nullptr;
    for (const char* p = first; p < last; ++p)
        if (*p == 'e' || *p == 'E') exponent = p;
    if (exponent) return exponent + 1 < last && exponent[1] != '-';
    for (const char* p = first; p < last && *p != '.'; ++p)
        if (*p >= '1' && *p <= '9') return true;
    return false;
}

double ParseDouble(const char* p) {
    while (IsSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (*p == '+' || *p == '-') return 0.0;  // a second sign is no number
    const char* last = p + std::strlen(p);
    double value = 0.0;
    const auto result = std::from_chars(p, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = IsOverflow(p, result.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        value = 0.0;
    return negative ? -value : value;
}

// Rounds to the nearest float, as the hardware does, without the undefined conversion of a
// finite double beyond the float range.
float ToFloat(double value) {
    const double kRoundsToInfinity = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::isfinite(value) && std::fabs(value) >= kRoundsToInfinity)
        return value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// AccessField of a field that converts through a Parse and a Format function.
template <class Field>
bool AccessNumber(Field& field, std::string_view variable, const std::string& name, std::string* value,
                  bool set, void (*parse)(Field*, const std::string&), void (*format)(Field, std::string*)) {
    if (name != variable) return false;
    if (set)
        parse(&field, *value);
    else
        format(field, value);
    return true;
}

}  // namespace

void VariableHolder::Describe(std::vector<VariableDecl>&) {}

bool VariableHolder::Access(const std::string&, std::string*, bool) {
    return false;
}

bool VariableHolder::SetVariable(std::string name, std::string value) {
    return Access(name, &value, true);
}

void VariableHolder::ParseInt(int32_t* field, const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && text[1] == 'x')
        *field = ParseInteger(text.c_str() + 2, 16);
    else
        *field = ParseInteger(text.c_str(), 10);
}

void VariableHolder::ParseBool(uint8_t* field, const std::string& text) {
    if (text == "true") {
        *field = 1;
        return;
    }
    *field = static_cast<uint8_t>(static_cast<uint32_t>(ParseInteger(text.c_str(), 10)) & 0xFF);
}

void VariableHolder::ParseFloat(float* field, const std::string& text) {
    *field = ToFloat(ParseDouble(text.c_str()));
}

void VariableHolder::FormatInt(int32_t value, std::string* text) {
    *text = std::to_string(value);
}

void VariableHolder::FormatBool(uint8_t value, std::string* text) {
    *text = value ? "true" : "false";
}

void VariableHolder::FormatFloat(float value, std::string* text) {
    char buffer[400];
    const double wide = value;
    if (std::isnan(wide)) {
        *text = std::signbit(wide) ? "-nan" : "nan";
        return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, wide, std::chars_format::fixed, 6);
    text->assign(buffer, result.ptr);
}

void VariableHolder::LogNotFound(const std::string& name, const char* classLiteral) {
    Log::Printf("Variable '%s' not found for class %s\n", name.c_str(), classLiteral);
}

bool VariableHolder::AccessField(std::string& field, std::string_view variable, const std::string& name,
                                 std::string* value, bool set) {
    if (name != variable) return false;
    if (set)
        field = *value;
    else
        *value = field;
    return true;
}

bool VariableHolder::AccessField(uint8_t& field, std::string_view variable, const std::string& name,
                                 std::string* value, bool set) {
    return AccessNumber(field, variable, name, value, set, ParseBool, FormatBool);
}

bool VariableHolder::AccessField(int32_t& field, std::string_view variable, const std::string& name,
                                 std::string* value, bool set) {
    return AccessNumber(field, variable, name, value, set, ParseInt, FormatInt);
}

bool VariableHolder::AccessField(uint32_t& field, std::string_view variable, const std::string& name,
                                 std::string* value, bool set) {
    int32_t number = static_cast<int32_t>(field);
    if (!AccessField(number, variable, name, value, set)) return false;
    field = static_cast<uint32_t>(number);
    return true;
}

bool VariableHolder::AccessField(Vector2& field, std::string_view variable, const std::string& name,
                                 std::string* value, bool set) {
    // Only the parts have names: "variable.x" and "variable.y".
    if (name.size() != variable.size() + 2 || !name.starts_with(variable) || name[variable.size()] != '.')
        return false;
    float* part = nullptr;
    if (name.back() == 'x')
        part = &field.x;
    else if (name.back() == 'y')
        part = &field.y;
    else
        return false;
    if (set)
        ParseFloat(part, *value);
    else
        FormatFloat(*part, value);
    return true;
}

void AppendDeclarations(std::vector<VariableDecl>& list, std::span<const DescribedVariable> described) {
    for (const DescribedVariable& variable : described)
        list.push_back({std::string(variable.name), variable.type, {}});
}
