#pragma once
// Sprite animations. An Animation is a named list of actions ("Stay", "Move", "Disappear", named by
// the data); an action takes its frames from one or more animated GIFs of the "AniGifs" library,
// numbered across them in order, and plays them by a small frame script compiled into commands
// (frame N, delay N, event NAME, goto N). Animations are read from the "ani" files found under
// "data" and in the packs, and live in Animations::List until Animations::Shutdown.
//
// The frames of each GIF reference are copied into one display surface, its atlas, on first demand
// (the action played by name, or a frame rectangle asked for). Atlases are made through
// AnimationSurfaces (AnimationSurfaces.h), which the renderer provides.
//
// A caller-owned AnimationState (AnimationState.h) records what an object plays; the player
// advances it in steps of 5 ms of the millisecond clock (Animation::Update).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/scene/Object.h"
#include "engine/scene/Variables.h"
#include "engine/scene/WriteBack.h"

class Bitmap;
namespace host {
class Surface;
struct Rect;
}  // namespace host

// One compiled statement of a frame script.
struct AnimationCommand {
    static constexpr int32_t kFrame = 0;
    static constexpr int32_t kDelay = 1;
    static constexpr int32_t kEvent = 2;
    static constexpr int32_t kGoto = 3;

    int32_t op = kFrame;
    int32_t value = 0;   // frame number, milliseconds, or the goto's 0-based target; -1 for event
    char text[32] = {};  // event: its name, at most 31 characters; empty otherwise
};

class Animation {
  public:
    // One GIF of an action: the AniGifs object, the size of one frame, the frame count and the
    // atlas that holds every frame laid out in rows.
    class ANIGIF_REFERENCE : public VariableHolder {
      public:
        ANIGIF_REFERENCE(const std::string& surfaceName, const std::string& aniGifName, bool flipX,
                         bool flipY);
        // Releases the atlas.
        ~ANIGIF_REFERENCE() override;
        ANIGIF_REFERENCE(const ANIGIF_REFERENCE&) = delete;
        ANIGIF_REFERENCE& operator=(const ANIGIF_REFERENCE&) = delete;

        // sAniGifName, bFlipX, bFlipY, dwFrames, dwFrameSizeX, dwFrameSizeY.
        void Describe(std::vector<VariableDecl>& list) override;
        bool Access(const std::string& name, std::string* value, bool set) override;

        // When dwFrames is 0, asks the library for frame 0 and stores the object's frame count.
        uint32_t GetFrameCount();
        // The frame count the library gives for the GIF (0 when it has none), whatever dwFrames
        // says; the library is asked once, by this or by GetFrameCount.
        uint32_t LibraryFrameCount();
        // Copies frame i into `image` and lets the library release the object's decoded data.
        // False when the library has no such frame (the image is then left alone).
        bool GetFrameImage(int32_t frame, Bitmap& image);
        // With `create`: builds the atlas unless it exists. Without: releases it, dwFrames := 0.
        void CreateSurface(bool create);

        std::string surfaceName;  // the atlas's name in the renderer's surface list
        std::string sAniGifName;  // the AniGifs object that holds the GIF
        uint32_t dwFrames = 0;    // 0: not yet known
        int32_t dwFrameSizeX = 0;
        int32_t dwFrameSizeY = 0;
        uint8_t bFlipX = 0;  // stored only; they take no part in drawing
        uint8_t bFlipY = 0;
        host::Surface* surface = nullptr;  // the atlas; belongs to the renderer's surface list
        uint32_t framesPerRow = 0;
        uint32_t surfaceWidth = 0;
        uint32_t surfaceHeight = 0;
        uint32_t cKeyColor = 0;  // 0x00RRGGBB: frame 0's first pixel

        // Set when an atlas could not be built; the failure was logged once and the reference
        // yields no frames until the animations are read again.
        bool atlasFailed = false;

      private:
        uint32_t AskLibraryFrameCount();

        bool m_libraryFramesKnown = false;
        uint32_t m_libraryFrames = 0;
    };

    // One action: an Object whose sName is the action's name and sType "Animation::Action".
    class Action : public Object {
      public:
        explicit Action(const std::string& name);
        ~Action() override;
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

        // dwNextDirection, dwPlayingDelay, nPivotX, nPivotY, sBindedKey.
        void Describe(std::vector<VariableDecl>& list) override;
        bool Access(const std::string& name, std::string* value, bool set) override;

        // Appends a reference "Animation.<animation>.<action>.Surface#<n>" over the GIF and
        // returns it; nothing else of the action changes and the GIF is not asked for anything.
        ANIGIF_REFERENCE& AppendGif(const std::string& aniGifName);
        // AppendGif; the first reference, while dwNextDirection is 0, also sets the frames per
        // direction from the GIF (its frame count is asked for here), the pivot from its (still
        // zero) size and the default script.
        void AddGif(const std::string& aniGifName);
        // script := "frame(%d);\r\n" for 0 .. dwNextDirection - 1, then CompileScript. The frames
        // stop where the first GIF's frames end and after kMaxDefaultScriptFrames; dwNextDirection
        // itself is left as it is.
        void MakeDefaultScript();
        // "diroffset" is any number a file holds; a default script never has more lines.
        static constexpr uint32_t kMaxDefaultScriptFrames = 65536;
        // Compiles `script` into `commands`; true on success (compileStatus -1). On failure the
        // commands are empty and compileStatus holds the 0-based line of the error.
        bool CompileScript();
        // CreateSurface(load) on every reference in order.
        void LoadSurfaces(bool load);
        // The atlas and cell of a frame numbered across the references. False when no
        // reference holds it (the outputs are then left alone). `surface` may be null.
        bool GetFrameRect(int32_t frame, host::Surface** surface, host::Rect* rect);
        // The same frame lookup without atlases, copying the frame into `image`.
        bool GetFrameImage(int32_t frame, Bitmap& image);

        std::string animationName;     // the animation that owns the action
        uint32_t dwNextDirection = 0;  // frames of one direction; larger frame numbers wrap
        int32_t dwPlayingDelay = 30;   // ms each frame command adds to the wait
        int32_t nPivotX = -1;
        int32_t nPivotY = -1;
        std::vector<std::unique_ptr<ANIGIF_REFERENCE>> gifReferences;
        std::vector<AnimationCommand> commands;
        std::string script;
        std::string sBindedKey;
        int32_t compileStatus = 0;  // -1 after a successful compile

      private:
        // Maps a frame number to its reference and the frame within it; null when none holds it.
        ANIGIF_REFERENCE* FindFrame(int32_t frame, uint32_t* local, bool buildAtlases);
    };

    Animation() = default;
    explicit Animation(const std::string& animationName) : name(animationName) {}
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Exact, case-sensitive comparison.
    Action* FindAction(const std::string& actionName);
    // Adds an action of that name unless one exists. Always true.
    bool AddAction(const std::string& actionName);
    void DeleteActions();

    // Selects (with a name, compared without regard to case) or advances (null) the state's
    // action of this animation; see Animation.cpp for the steps.
    void Update(const char* actionName, AnimationState& state);
    // Frame `frame` of the action of exactly this name; false when there is none.
    bool GetFrameImage(const std::string& actionName, int32_t frame, Bitmap& image);

    std::string name;
    std::vector<std::unique_ptr<Action>> actions;
};

namespace Animations {

// Every loaded animation in load order; owns them.
extern std::vector<std::unique_ptr<Animation>> List;
// WriteBackData (engine/scene/WriteBack.h): while set, Shutdown writes every animation back to
// its file first.
// While set no animation advances; the time is not made up afterwards.
extern bool Paused;

// The events that the game's pieces wait for, signalled by event commands of their scripts.
inline constexpr const char* kEventBurnEnd = "BURN_END";
inline constexpr const char* kEventDestroyEnd = "DESTROY_END";
inline constexpr const char* kEventActivateEnd = "ActivateEnd";
inline constexpr const char* kEventBonusEnd = "BonusEnd";

// Sets the working directory to Engine::BaseDirectory and reads every "ani" file below "data" and
// in the packs. True.
bool LoadAll();
// Reads one animation file (the enumeration's callback). False only when it cannot be read.
bool LoadFile(const char* path, int32_t user);
// SaveAll first while WriteBackData is set; then deletes every animation (releasing their atlases)
// and empties the list.
void Shutdown();
// Writes every animation, in list order, to Engine::BaseDirectory + "Data\Library\Animation\" +
// its name + ".ani", in the layout described in AnimationFile.cpp; each file is made anew. False
// when a file cannot be written (the animations after it are not written), else true.
bool SaveAll();

// Exact, case-sensitive comparison.
Animation* Find(const std::string& name);
Animation* GetOrCreate(const std::string& name);

// With an animation name: every animation whose name equals it without regard to case is bound to
// the state and updated with the action name (selected, or advanced with null). Without: the
// state's own animation is advanced; a state without one is left alone.
void Play(const char* animationName, const char* actionName, AnimationState& state);
// Advances the state's animation, then gives the atlas and cell of its current frame. False when
// the state has no animation or action; true otherwise, also when no rectangle was found (the
// outputs are then left as the caller set them).
bool GetFrame(AnimationState& state, host::Surface** surface, host::Rect* rect);

// The events: true when the state's last event is `eventName` (exact comparison).
bool HasEvent(const AnimationState& state, const char* eventName);
// Marks the state's event as seen (clears its first character).
void ClearEvent(AnimationState& state);

// The item preview lookup (ItemResource): frame 0 of `action` of the animation `animation`.
bool ItemPreview(const std::string& animation, const std::string& action, Bitmap* image);

}  // namespace Animations
