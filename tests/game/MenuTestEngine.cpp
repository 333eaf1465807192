// The engine's side of the menu scene, kept apart from the pages' headers, which know the frame
// context only by name.
#include "MenuTestSupport.h"
#include "engine/Engine.h"

namespace menu_test {

bool OpenTestEpisode() {
    return Engine::OpenEpisode("Data\\Levels\\Morvessa.eed");
}
void ResetEngineClockAndMeter() {
    Engine::ResetForTest();
}
void CloseTestEpisode() {
    Pending::Episodes::DeleteAll();
}

}  // namespace menu_test
