#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src/overlay/gumo2p/match_pack_source.h"
#include "src/overlay/gumo2p/bg/stage_pack_source.h"

namespace qel::fnd {
class IAllocator;
}
namespace rk::fnd {
class Packfile;
}

namespace app {
namespace fnd {
class AppResourceManager;
}

// The image folder below the working folder the program reads its data from.
inline constexpr const char kImageRoot[] = "./image/x64/raw";

// The game's resident data: the packs of the image folder every screen shares (the look's
// textures and layouts, the character art, the text database, the fonts), loaded through the
// file system and the resource manager as shipped files are. A missing image folder is
// reported once and the program goes on without the packs; a pack missing from an image
// that is there counts as a missing name.
class GameImage {
public:
    // The packs loaded at start-up, as paths below the image folder without ".pac".
    [[nodiscard]] static const std::vector<const char*>& GetResidentPacks();
    // Those of them a computer match draws from: a run that plays one match without a
    // display opens no menu screen, and leaves the menus' packs and their font on disk, the
    // stage packs, of which the match brings in the one it shows (GameImageStagePacks), and
    // the packs of some game kinds only, which a match of such a kind holds while it runs
    // (GameImageMatchPacks).
    [[nodiscard]] static const std::vector<const char*>& GetMatchPacks();

    // The font group's packs: loaded once the text system listens, so that the fonts hear of
    // the bitmap font, before the font group is reported loaded.
    [[nodiscard]] static const std::vector<const char*>& GetFontGroupPacks();

    GameImage() = default;
    ~GameImage();
    GameImage(const GameImage&) = delete;
    GameImage& operator=(const GameImage&) = delete;

    // `imageRoot` is the folder the file system maps relative paths under.
    void Load(qel::fnd::IAllocator* allocator, const char* imageRoot) { Load(allocator, imageRoot, GetResidentPacks()); }
    void Load(qel::fnd::IAllocator* allocator, const char* imageRoot, const std::vector<const char*>& packs);
    // The match's packs (GetMatchPacks), and each stage pack missing from the image folder
    // named missing at once, as loading it would, from one listing of their folder: a stage's
    // pack is read only when the match shows it.
    void LoadMatchPacks(qel::fnd::IAllocator* allocator, const char* imageRoot);
    // Loads one pack unless the resource manager holds a pack of its name already.
    void LoadIfAbsent(qel::fnd::IAllocator* allocator, const char* imageRoot, const char* pack);
    // Unloads one pack this image loaded (nothing for another).
    void UnloadPack(const char* pack);
    [[nodiscard]] bool HasPack(const char* pack) const;
    // Loads the font group's packs and asks `resident` (when given) for the font group, whose
    // report on the manager's next step makes the bitmap font the fonts' default.
    void LoadFontGroup(qel::fnd::IAllocator* allocator, const char* imageRoot, fnd::AppResourceManager* resident);
    void Unload();
    [[nodiscard]] uint32_t GetLoadedCount() const { return static_cast<uint32_t>(packs_.size()); }

private:
    std::vector<rk::fnd::Packfile*> packs_;
    // The path each of packs_ was loaded by.
    std::vector<std::string> packNames_;
};

// The stage pack source of one game image and its folder: what the owner of the image gives
// the match it runs when the image was loaded without its stage packs.
class GameImageStagePacks final : public Gumo::P2P::StagePackSource {
public:
    GameImageStagePacks(GameImage* image, qel::fnd::IAllocator* allocator, const char* imageRoot)
        : image_(image), allocator_(allocator), imageRoot_(imageRoot) {}

    void BringIn(const char* pack) override { image_->LoadIfAbsent(allocator_, imageRoot_, pack); }

private:
    GameImage* image_;
    qel::fnd::IAllocator* allocator_;
    const char* imageRoot_;
};

// The game-kind pack source of one game image and its folder: a pack is read when its first
// match holds it and unloaded when its last one lets go; a pack that was in already (a
// resident one) stays. A missing pack is named missing, and the hold fails.
class GameImageMatchPacks final : public Gumo::P2P::MatchPackSource {
public:
    GameImageMatchPacks(GameImage* image, qel::fnd::IAllocator* allocator, const char* imageRoot)
        : image_(image), allocator_(allocator), imageRoot_(imageRoot) {}

    bool Hold(const char* pack) override;
    void Release(const char* pack) override;
    [[nodiscard]] uint32_t GetHolderCount(const char* pack) const;

private:
    struct Holding {
        uint32_t holders = 0;
        bool loadedHere = false;
    };
    GameImage* image_;
    qel::fnd::IAllocator* allocator_;
    const char* imageRoot_;
    std::map<std::string, Holding> holdings_;
};

// Prints the resource names the program asked for and could not find (nothing when there
// were none); returns their count.
uint32_t ReportMissingResourceNames();
// Whether ReportMissingResourceNames has anything to say.
[[nodiscard]] bool HasMissingResourceNames();

}  // namespace app
