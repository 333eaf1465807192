#pragma once
// Translated texts as the pages draw them every frame. Each key is looked up in the text table
// once and the answer kept, a missing text included, so a missing key is logged once and not on
// every frame. The table does not change after start-up.

namespace PageTexts {

const char16_t* Get(const char16_t* key);
// Forgets every kept answer (tests that load other texts).
void Forget();

}  // namespace PageTexts
