#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "level/scGameController.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"

namespace hs {

/// On "ScriptHolder": the colour-blind aid. When the stored switch "ColourMarks" is on (the
/// default), every character colour gets its own symbol, which the colour alone would not
/// give in greyscale or to a colour-blind eye: a hat on each character, the same symbol on its
/// star, and a row of them along each sticker and terrain piece of that colour. The symbols
/// draw on drawing layers the map camera never sees, so the colours the characters stand on
/// stay exactly as they are.
/// One character colour and its symbol.
struct ColourMark {
  /// Palette name; a sticker, whose picture carries its colour, is known by it in its file
  /// name ("plank_blue.svg").
  std::string name;
  Color colour;  ///< compared exactly with tints
  AssetRef<Sprite> mark;
  void describe(Describer& d) {
    d.field("name", name);
    d.field("colour", colour);
    d.field("mark", mark);
  }
};

class colourMarks : public Behaviour {
  HS_COMPONENT(colourMarks)
 public:
  std::vector<ColourMark> marks;
  float hatSize = 0.42f;       ///< world size of a character's hat
  float hatHeight = 0.62f;     ///< how far above the character's centre it sits
  float starSize = 0.3f;       ///< world size of the symbol on a star
  float pieceSize = 0.34f;     ///< largest world size of a symbol on a piece
  float pieceSpacing = 1.6f;   ///< world distance between symbols along a piece
  /// Symbols put up when the level started (0 with the switch off).
  int32_t marksShown = 0;

  void describe(Describer& d) override;
  void start() override;
  /// Hats and star symbols fade and hide with what they sit on; a terrain symbol shows only
  /// where the map holds its colour (not over an arc's opening, nor where another colour's
  /// piece or a placed sticker covers it), looked at again after each map capture.
  void update() override;

  /// Index in `marks` of the entry of colour `c`, or -1.
  int markOf(Color c) const;
  /// Index in `marks` of the entry whose name a picture's file name ends in ("_blue.svg"), or -1.
  int markOfPicture(const std::string& path) const;

  /// Name of every symbol object (a child of what it marks).
  static constexpr const char* kMarkName = "colourMark";
  /// Object layer of the terrain's symbols, which the map camera does not see.
  static constexpr int kTerrainMarksLayer = 13;

 private:
  struct Follower {
    Ref<SpriteRenderer> owner, mark;
  };
  std::vector<Follower> followers_;
  struct TerrainMark {
    Ref<SpriteRenderer> mark;
    Vec3 at;  // world centre
    Color colour;
  };
  std::vector<TerrainMark> terrainMarks_;
  Ref<Camera> mapCamera_;
  Ref<scGameController> state_;
  const Image* seenMap_ = nullptr;
  std::uint32_t seenVersion_ = 0;
  void showTerrainMarksOnTheirColour();
  void markPiece(GameObject& piece, int mark, const char* layer, int order);
  GameObject* addMark(GameObject& parent, int mark, const char* layer, int order, Vec2 worldSize,
                      Vec2 at);
};

}  // namespace hs
