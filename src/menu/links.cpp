/*
 * Reads three web addresses from a JSON file at start and hands one to the engine's resources when
 * its operation is called. start() turns each key into a Link holding either an address or the
 * reason there is none, and open() acts on whichever it finds.
 */
#include "menu/links.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/core/JsonRead.h"
#include "platform/Resources.h"
#include "platform/scene/TypeRegistry.h"

namespace hs {

HS_REGISTER(links)

void links::describe(Describer& d) {
  d.operation("openQuorvelStudio", this, &links::openQuorvelStudio);
  d.operation("openTamblinSite", this, &links::openTamblinSite);
  d.operation("openMusicSite", this, &links::openMusicSite);
}

void links::start() {
  studio_ = designer_ = musicChannel_ = Link{};
  std::string fileProblem;
  nlohmann::json doc;
  const JsonLimits limits{1u << 20, 8};
  std::string text, why;
  if (!readTextFile(engine().assetsDir() + "/" + kFile, limits.maxBytes, &text, &why))
    fileProblem = "the file cannot be read";
  else if (!parseJson(text, kFile, limits, &doc, &why))
    fileProblem = "the file is not valid JSON";
  else if (!doc.is_object())
    fileProblem = "the file does not hold a JSON object";
  if (!fileProblem.empty())
    engine().log().error(std::string("links: ") + kFile + ": " + fileProblem);

  // The order of the tests matters. After a file problem doc is not looked at, and contains()
  // comes before doc[key] because that operator inserts a null for a missing key.
  auto read = [&](const char* key) {
    Link link;
    if (!fileProblem.empty()) link.problem = fileProblem;
    else if (!doc.contains(key)) link.problem = "the key is missing";
    else if (!doc[key].is_string() || doc[key].get<std::string>().empty())
      link.problem = "the value is not an address text";
    else link.address = doc[key].get<std::string>();
    return link;
  };
  studio_ = read(kStudioKey);
  designer_ = read(kDesignerKey);
  musicChannel_ = read(kMusicKey);
}

void links::openQuorvelStudio() { open(kStudioKey, studio_); }
void links::openTamblinSite() { open(kDesignerKey, designer_); }
void links::openMusicSite() { open(kMusicKey, musicChannel_); }

void links::open(const char* key, const Link& link) {
  // An empty address is the sign for "no link", which is why start() turns down empty strings.
  // Before start() has run, the reason logged is the default text of Link.
  if (link.address.empty()) {
    engine().log().error(std::string("links: no address for \"") + key + "\" in " + kFile + " (" +
                         link.problem + "); nothing opened");
    return;
  }
  // Only http(s) addresses reach the system; anything else is refused there, with a warning.
  engine().resources().openUrl(link.address);
}

}  // namespace hs
