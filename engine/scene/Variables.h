#pragma once
// The reflective object model. Every configurable object of the engine exposes its settings as
// named variables read and written as text: library definitions and episode data reach a new
// object only through VariableHolder::SetVariable. The prefix of a name says how its text is
// converted: s string, b flag byte, n and dw 32-bit integers, c colour 0x00BBGGRR held in an int,
// v a vector reached only through its parts "name.x" and "name.y".
//
// The converters are locale-independent and give the same results on every platform: integers
// saturate at the 32-bit range, as the 32-bit C library did for hexadecimal text.

#include <cstdint>
#include <string>
#include <vector>

// The type code of a declared variable.
enum class VariableType : int32_t {
    String = 0,
    Bool = 1,
    Int = 2,
    Color = 3,
    Vector = 4,
    AnimationName = 5,
};

// One declared variable. Describe leaves `values` empty; an object library keeps its default
// value first.
struct VariableDecl {
    std::string name;
    VariableType type = VariableType::String;
    std::vector<std::string> values;
};

class VariableHolder {
public:
    VariableHolder() = default;
    VariableHolder(const VariableHolder&) = default;
    VariableHolder& operator=(const VariableHolder&) = default;
    virtual ~VariableHolder() = default;

    // Appends one declaration per variable of the object, in the class's own order.
    virtual void Describe(std::vector<VariableDecl>& list);
    // With `set`, parses *value into the named variable; without, writes the variable's text into
    // *value. True when the name was recognised. The base knows no name and logs nothing.
    virtual bool Access(const std::string& name, std::string* value, bool set);

    // Access(name, &value, true).
    bool SetVariable(std::string name, std::string value);

    // Text to field. ParseInt: "0x" (lower-case x) and more than two characters: base 16 in the
    // manner of strtol; otherwise decimal in the manner of atoi; both saturate at the int32 range.
    static void ParseInt(int32_t* field, const std::string& text);
    // "true" exactly: 1; otherwise the low 8 bits of the text's decimal value.
    static void ParseBool(uint8_t* field, const std::string& text);
    // The text's decimal floating-point value (as atof, in the "C" locale), rounded to float.
    static void ParseFloat(float* field, const std::string& text);

    // Field to text: "%d"; "true" / "false"; "%f" of the value widened to double.
    static void FormatInt(int32_t value, std::string* text);
    static void FormatBool(uint8_t value, std::string* text);
    static void FormatFloat(float value, std::string* text);

    // The message of an unrecognised name: "Variable '%s' not found for class %s\n".
    static void LogNotFound(const std::string& name, const char* classLiteral);
};
