#pragma once
// The data of an Item library entry: a small INI file
//   [item]
//   sAnimation    = <sprite animation>
//   sActionOnIdle = <action the renderer plays>
//   sSndOnPickup  = <sound>
// read into a ZKT_ITEM block, and a preview bitmap: frame 0 of the idle action. The renderer
// copies the block out for every drawn item in every frame, so once loaded a use only copies
// three texts. An unload leaves the resource loaded.
//
// SetData writes the file back in exactly that form, with LF line ends. Import copies a source
// into the folder when the resource's extension is "item"; DeleteFiles deletes the file.

#include <string>

#include "engine/library/Resource.h"
#include "engine/library/ZktItem.h"

// Finds the animation `animation`: false when no animation bears that name; otherwise true, with
// `image` set to frame 0 of its action `action` (or left as it is when that holds no frame).
using ItemPreviewFunction = bool (*)(const std::string& animation, const std::string& action, Bitmap* image);

class ItemResource : public Resource {
  public:
    ~ItemResource() override;

    bool Import(const std::string& sourcePath, const std::string& destinationDirectory) override;
    bool Load(bool load) override;
    // Copies the three texts into the ZKT_ITEM that `a` points to; returns `a`.
    void* GetData(void* a, void* b) override;
    // Copies the three texts from the ZKT_ITEM that `a` points to, then writes the file (replaced
    // whole or not at all; a file that cannot be written is passed over without a word); returns
    // `a`.
    void* SetData(void* a, void* b) override;
    // Loads when not loaded, then the preview bitmap.
    Bitmap* GetBitmap() override;
    bool DeleteFiles() override;

    const ZKT_ITEM& Block() const { return m_block; }

    // The sprite animations answer the preview lookup; until they register, every item's
    // animation counts as missing.
    static void SetPreviewFunction(ItemPreviewFunction function);

  private:
    ZKT_ITEM m_block;
    // The result the last failed load gave; repeated while the failure is remembered.
    bool m_failedResult = false;
};
