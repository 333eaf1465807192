#include "game/menus/TextForm.h"

#include "engine/scene/Engine.h"
#include "game/menus/TextDrawing.h"
#include "platform/Input.h"
#include "platform/WideText.h"

TextForm::TextForm(FontRenderer* font, int size, uint32_t colour, uint32_t focusColour, int align)
    : m_font(font), m_size(size), m_colour(colour), m_focusColour(focusColour), m_align(align) {}

void TextForm::AddField(int x, int y, std::string* target, int maxLength, bool digitsOnly) {
    m_fields.push_back(TextFormField{x, y, target, static_cast<uint8_t>(digitsOnly ? 1 : 0), maxLength});
}

void TextForm::HandleKey() {
    char c = 0;
    do {
        c = Input::GetTypedChar();
        ApplyChar(c);  // 0 types nothing, but focuses the first field when none is
    } while (c != 0);
}

void TextForm::ApplyChar(char c) {
    if (m_fields.empty()) return;
    if (m_focused < 0 || m_focused >= static_cast<int>(m_fields.size())) m_focused = 0;
    TextFormField& field = m_fields[static_cast<size_t>(m_focused)];
    if (!field.target) return;
    std::string text = field.target->substr(0, kMaxTextBytes);
    if (c == 0) return;
    if (c == kBackspace) {
        if (!text.empty()) text.pop_back();
    } else if (c == kTab) {
        m_focused = (m_focused + 1) % static_cast<int>(m_fields.size());
        return;
    } else if (static_cast<int>(text.size()) < field.maxLength &&
               static_cast<int>(text.size()) < kMaxTextBytes && c != '%' &&
               (!field.digitsOnly || (c >= '0' && c <= '9'))) {
        text += c;
    }
    *field.target = text;
}

void TextForm::Draw(Surface* target) {
    const bool blinkOn = cursor && Engine::GetTime() % 300 > 150;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const TextFormField& field = m_fields[i];
        if (!field.target) continue;
        std::u16string text = WidenBytes(*field.target);
        // The typed text is an argument, never a format: a typed "<99>" or "%" stays as typed.
        if (static_cast<int>(i) != m_focused) {
            DrawTextCached(target, m_font, m_size, m_align, field.x, field.y, m_colour, u"%s", text);
        } else {
            if (blinkOn) text += u'|';
            DrawTextDirect(target, m_font, m_size, m_align, field.x, field.y, m_focusColour, u"%s", text);
        }
    }
}

void TextForm::Clear() {
    m_fields.clear();
    m_focused = -1;
}
