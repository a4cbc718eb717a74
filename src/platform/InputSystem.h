#pragma once
#include <memory>
#include <string>

namespace hs {

class Engine;
class Input;
class InputCollector;

/// The frame's input: window events (or a replay) feed the collector, each frame takes a
/// snapshot, and pointer presses, releases and exits reach UI buttons and collider objects.
class InputSystem {
 public:
  explicit InputSystem(Engine& engine);
  ~InputSystem();

  /// Window mode: drains the window system's events (input, resize, quit, full-screen keys).
  void pollWindowEvents();
  /// Phase 4 of the frame: replay events, snapshot, pointer events.
  void beginFrame();
  const Input& input() const;
  InputCollector& collector();

  /// Feeds input from a replay file from frame 0 on; false with a line-numbered error.
  bool loadReplay(const std::string& file, std::string* error);
  /// Writes the live input to a file in the replay format.
  bool startRecording(const std::string& file, std::string* error);
  void finishRecording();

 private:
  Engine& engine_;
  std::unique_ptr<InputCollector> collector_;
  std::unique_ptr<Input> input_;
};

}  // namespace hs
