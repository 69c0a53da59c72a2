#pragma once
// The desktop's notification daemon (the freedesktop notification interface on the session
// bus): show a notification, close one shown earlier. No D-Bus type leaves desktop_notifier.cpp.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class DesktopNotifier {
 public:
  // A private connection to the session bus; null with the reason in `error` when there is
  // none (no DBUS_SESSION_BUS_ADDRESS, nobody listening at it).
  static std::unique_ptr<DesktopNotifier> Connect(std::string& error);
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // The daemon's id of the shown notification; nullopt with the reason in `error` (no
  // daemon on the bus, or it refused). Text that is not UTF-8 is shown with '?' for its
  // stray bytes, as the bus carries nothing else.
  std::optional<std::uint32_t> Notify(const std::string& title, const std::string& body,
                                      std::string& error);
  bool Close(std::uint32_t id, std::string& error);

 private:
  struct Bus;
  explicit DesktopNotifier(std::unique_ptr<Bus> bus);
  std::unique_ptr<Bus> bus_;
};

}  // namespace engine
