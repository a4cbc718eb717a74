#pragma once
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiText.h"

namespace hs {

class scInputScript;

/// What to do with a refused sticker. While one lies refused on the level the drawer stays
/// shut and the controls are away, so the cancel corner pulses, and a line of text says how
/// to go on until the player has taken a refused sticker up once; then it is stored under
/// `settingKey` and shows no more (the pulse stays).
class refusalHint : public Behaviour {
  HS_COMPONENT(refusalHint)
 public:
  Ref<scInputScript> input;
  /// The cancel corner's mark, which pulses.
  Ref<GameObject> corner;
  /// The line of text; its object is shown and hidden.
  Ref<UiText> line;
  std::string settingKey;
  float pulseRate = 1.5f;    ///< pulses a second
  float pulseGrowth = 0.2f;  ///< how much larger the corner grows at the top of a pulse
  float fadeIn = 0.3f;       ///< seconds the line takes to appear
  /// The line shows this frame.
  bool shown = false;
  /// The player has taken a refused sticker up after reading the line: stored, no more line.
  bool done = false;

  void describe(Describer& d) override;
  void start() override;
  void update() override;

 private:
  void showLine(bool on);
  Vec3 cornerRest_{1, 1, 1};
  float clock_ = 0;
  Color lineColour_{0, 0, 0, 1};
};

}  // namespace hs
