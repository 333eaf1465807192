#pragma once
// A small form of one-line text fields edited from typed characters, one field focused at a time
// (the first on the first key handled), drawn with a blinking cursor on the focused field. Each
// field edits a narrow string of its owner in place.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FontRenderer.h"
#include "platform/Graphics.h"

struct TextFormField {
    int x = 0;
    int y = 0;
    std::string* target = nullptr;  // owned by the caller
    uint8_t digitsOnly = 0;
    int maxLength = 0;
};

class TextForm {
  public:
    // Typed characters with a meaning of their own.
    static constexpr char kBackspace = 7;
    static constexpr char kTab = 8;
    // The longest text a field holds, whatever its maximum length.
    static constexpr int kMaxTextBytes = 255;

    TextForm(FontRenderer* font, int size, uint32_t colour, uint32_t focusColour, int align);

    void AddField(int x, int y, std::string* target, int maxLength, bool digitsOnly);
    // Applies every character typed in this frame (Input::GetTypedChar), in order: a Tab among
    // them moves the focus before the characters after it.
    void HandleKey();
    // Applies one typed character; 0 types nothing. Any character, 0 too, first gives the focus to
    // the first field when none has it.
    void ApplyChar(char c);
    void Draw(Surface* target);

    const std::vector<TextFormField>& Fields() const { return m_fields; }
    // The focused field's index, or -1 before the first key.
    int Focused() const { return m_focused; }
    // Drops every field and the focus.
    void Clear();

    uint8_t cursor = 0;

  private:
    FontRenderer* m_font;
    int m_size;
    uint32_t m_colour;
    uint32_t m_focusColour;
    int m_align;
    std::vector<TextFormField> m_fields;
    // An index, not a pointer: adding a field moves the others.
    int m_focused = -1;
};
