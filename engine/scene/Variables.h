#pragma once
// The reflective object model. Every configurable object of the engine exposes its settings as
// named variables read and written as text: library definitions and episode data reach a new
// object only through VariableHolder::SetVariable. The prefix of a name says how its text is
// converted: s string, b flag byte, n and dw 32-bit integers, c colour 0x00BBGGRR held in an int,
// v a vector reached only through its parts "name.x" and "name.y".
//
// The converters are locale-independent and give the same results on every platform: integers
// saturate at the 32-bit range, as the 32-bit C library did for hexadecimal text.
//
// A class lists its variables once, in a table of Variable entries (name, type code, member) in
// the order in which its Access compares them; its Access and its Describe are made from that
// table (AccessByTable, DescribeList below). Access tries the class's own table, then its direct
// base's Access, and logs the class's own line when neither knows the name, so a name unknown to
// a class derived from Object is logged twice: "Object" first, then the class. Describe lists
// names in the class's own order, which may take variables from its base's table too. The tables
// are checked when they compile: a type code must fit its member and the name's prefix, and a
// described name must stand in one of the tables given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Vector2.h"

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

    // One variable's field by its kind. When `name` is `variable` (for a vector: one of its parts
    // "variable.x" and "variable.y"), converts *value into the field with `set`, the field into
    // *value without, and returns true; any other name leaves both alone and gives false.
    static bool AccessField(std::string& field, std::string_view variable, const std::string& name,
                            std::string* value, bool set);
    static bool AccessField(uint8_t& field, std::string_view variable, const std::string& name,
                            std::string* value, bool set);
    static bool AccessField(int32_t& field, std::string_view variable, const std::string& name,
                            std::string* value, bool set);
    // An unsigned count reads and writes as the same 32 bits taken as a signed int.
    static bool AccessField(uint32_t& field, std::string_view variable, const std::string& name,
                            std::string* value, bool set);
    static bool AccessField(Vector2& field, std::string_view variable, const std::string& name,
                            std::string* value, bool set);
};

// What the tables are checked against when they compile.
namespace VariableChecks {

// Not constexpr: a table that calls one does not compile, and the compiler's message names it.
inline void TypeCodeDoesNotFitTheMemberOrThePrefix() {}
inline void DescribedNameIsInNoTable() {}

template <class Field>
constexpr bool FitsMember(VariableType type) {
    if constexpr (std::is_same_v<Field, std::string>)
        return type == VariableType::String || type == VariableType::AnimationName;
    else if constexpr (std::is_same_v<Field, uint8_t>)
        return type == VariableType::Bool;
    else if constexpr (std::is_same_v<Field, int32_t>)
        return type == VariableType::Int || type == VariableType::Color;
    else if constexpr (std::is_same_v<Field, uint32_t>)
        return type == VariableType::Int;
    else
        return type == VariableType::Vector;
}

constexpr bool FitsPrefix(std::string_view name, VariableType type) {
    switch (type) {
        case VariableType::String:
        case VariableType::AnimationName:
            return name.starts_with('s');
        case VariableType::Bool:
            return name.starts_with('b');
        case VariableType::Int:
            return name.starts_with('n') || name.starts_with("dw");
        case VariableType::Color:
            return name.starts_with('c');
        case VariableType::Vector:
            return name.starts_with('v');
    }
    return false;
}

}  // namespace VariableChecks

// One variable of class C: its name with its type prefix, its type code and the member of C (or
// of a base of C) that holds it. Members are text, flag bytes, 32-bit ints (signed or unsigned) or
// vectors.
template <class C>
class Variable {
  public:
    template <class Field, class Owner>
    requires std::is_base_of_v<Owner, C>
    consteval Variable(std::string_view name, VariableType type, Field Owner::*member)
        : m_name(name), m_type(type), m_member(static_cast<Field C::*>(member)) {
        if (!VariableChecks::FitsMember<Field>(type) || !VariableChecks::FitsPrefix(name, type))
            VariableChecks::TypeCodeDoesNotFitTheMemberOrThePrefix();
    }

    constexpr std::string_view Name() const { return m_name; }
    constexpr VariableType Type() const { return m_type; }

    // VariableHolder::AccessField on this variable's field of `object`.
    bool Access(C& object, const std::string& name, std::string* value, bool set) const {
        return std::visit(
            [&](auto member) {
                return VariableHolder::AccessField(object.*member, m_name, name, value, set);
            },
            m_member);
    }

  private:
    std::string_view m_name;
    VariableType m_type;
    std::variant<std::string C::*, uint8_t C::*, int32_t C::*, uint32_t C::*, Vector2 C::*> m_member;
};

// The body of an Access made from a table: the first entry of `table` that knows the name, else
// Base::Access (the direct base's, called as such), else the message naming `classLiteral`.
template <class Base, class C>
bool AccessByTable(C& object, std::type_identity_t<std::span<const Variable<C>>> table,
                   const char* classLiteral, const std::string& name, std::string* value, bool set) {
    for (const Variable<C>& variable : table)
        if (variable.Access(object, name, value, set)) return true;
    if (object.Base::Access(name, value, set)) return true;
    VariableHolder::LogNotFound(name, classLiteral);
    return false;
}

// One declaration of a Describe list: a name and the type code that its table gives it.
struct DescribedVariable {
    std::string_view name;
    VariableType type = VariableType::String;
};

// The Describe list of the named variables in the given order, each with the type code of the
// first table that holds it; a name that none of `tables` holds does not compile.
template <std::size_t N, class... Tables>
consteval std::array<DescribedVariable, N> DescribeList(const std::string_view (&names)[N],
                                                        const Tables&... tables) {
    std::array<DescribedVariable, N> list{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto find = [&](const auto& table) {
            for (const auto& variable : table) {
                if (variable.Name() != names[i]) continue;
                list[i] = {names[i], variable.Type()};
                return true;
            }
            return false;
        };
        if (!(find(tables) || ...)) VariableChecks::DescribedNameIsInNoTable();
    }
    return list;
}

// Appends one VariableDecl per entry of a Describe list, with empty values.
void AppendDeclarations(std::vector<VariableDecl>& list, std::span<const DescribedVariable> described);
