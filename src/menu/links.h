#pragma once
#include <string>

#include "platform/scene/Behaviour.h"

namespace hs {

/// The about page's web links. The addresses are the game's settings in "links.json" under
/// the assets folder, one text per key:
///   {"studioPage": "https://...", "designerPage": "https://...", "musicChannel": "https://..."}
/// read when the behaviour starts. Each operation hands its address to the engine's
/// open-address facility (which accepts only http(s) addresses); a missing or unreadable
/// file or key logs an error naming the file and the key, and opens nothing.
class links : public Behaviour {
  HS_COMPONENT(links)
 public:
  void describe(Describer& d) override;
  /// Reads the addresses from "links.json".
  void start() override;

  /// Opens the studio's web page (key "studioPage"). Bound to a link button.
  void openQuorvelStudio();
  /// Opens the game designer's web page (key "designerPage"). Bound to a link button.
  void openTamblinSite();
  /// Opens the musician's video channel (key "musicChannel"). Bound to a link button.
  void openMusicSite();

  static constexpr const char* kFile = "links.json";
  static constexpr const char* kStudioKey = "studioPage";
  static constexpr const char* kDesignerKey = "designerPage";
  static constexpr const char* kMusicKey = "musicChannel";

 private:
  /// An address from the file, or why there is none.
  struct Link {
    std::string address;
    std::string problem = "the file was not read yet";
  };
  void open(const char* key, const Link& link);

  Link studio_, designer_, musicChannel_;
};

}  // namespace hs
