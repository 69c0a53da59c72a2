/*
 * Shows and withdraws desktop notifications by calling the freedesktop notification service over a
 * private D-Bus session connection. Connect opens that connection, Notify returns the id the
 * daemon assigns, and Close takes such an id to withdraw the notification. Notify and Close block
 * until an answer, an error or the timeout, and put the reason for a failure into error. The small
 * holder types release the libdbus objects on every return path.
 */
#include "platform/notifications/desktop_notifier.h"

#include <dbus/dbus.h>

#include <utility>

namespace engine {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Ringpaw";
constexpr const char* kIcon = "ringpaw";          // the icon the package installs
constexpr const char* kDesktopEntry = "ringpaw";  // packaging/ringpaw.desktop
// A daemon that does not answer in this time is treated as absent; the reminder stays.
constexpr int kReplyTimeoutMs = 5000;
constexpr dbus_int32_t kDaemonDecidesHowLong = -1;

// A DBusError must be initialised before libdbus sees it and freed afterwards. Text uses the
// fallback when a call failed without setting the error.
struct Error {
  DBusError error;
  Error() { dbus_error_init(&error); }
  ~Error() { dbus_error_free(&error); }
  std::string Text(const char* fallback) const {
    if (!dbus_error_is_set(&error)) return fallback;
    return std::string(error.message ? error.message : error.name);
  }
};

// Owns one reference to a message. The handle is null when libdbus could not provide one, so
// callers test it before use. Copying is off because two holders would release the same reference
// twice.
struct Message {
  DBusMessage* handle = nullptr;
  explicit Message(DBusMessage* m) : handle(m) {}
  ~Message() {
    if (handle) dbus_message_unref(handle);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
};

// libdbus aborts the process on a string that is not UTF-8, so every text is made valid first.
std::string ValidUtf8(const std::string& text) {
  DBusError ignored;
  dbus_error_init(&ignored);
  // The validation stops at the first zero byte, so a zero inside the text has to be looked for
  // separately.
  const bool valid = dbus_validate_utf8(text.c_str(), &ignored) &&
                     text.find('\0') == std::string::npos;
  dbus_error_free(&ignored);
  if (valid) return text;
  std::string ascii = text;
  // Replaces every non-ASCII byte, also those of characters that were valid: a two-byte letter
  // followed by one stray byte becomes three question marks.
  for (char& c : ascii)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\0') c = '?';
  return ascii;
}

}  // namespace

struct DesktopNotifier::Bus {
  DBusConnection* connection = nullptr;
  // A private connection must be closed before its last reference is dropped. The pointer is null
  // when Connect failed.
  ~Bus() {
    if (connection) {
      dbus_connection_close(connection);
      dbus_connection_unref(connection);
    }
  }
};

DesktopNotifier::DesktopNotifier(std::unique_ptr<Bus> bus) : bus_(std::move(bus)) {}
// Defined here, where Bus is complete and can be deleted.
DesktopNotifier::~DesktopNotifier() = default;

std::unique_ptr<DesktopNotifier> DesktopNotifier::Connect(std::string& error) {
  Error e;
  auto bus = std::make_unique<Bus>();
  // Private: closing it is ours to do, and it never shares state with another user of libdbus.
  bus->connection = dbus_bus_get_private(DBUS_BUS_SESSION, &e.error);
  if (!bus->connection) {
    error = e.Text("cannot connect to the session bus");
    return nullptr;
  }
  // A bus that goes away must not end the process (libdbus's default for the shared one).
  dbus_connection_set_exit_on_disconnect(bus->connection, FALSE);
  return std::unique_ptr<DesktopNotifier>(new DesktopNotifier(std::move(bus)));
}

std::optional<std::uint32_t> DesktopNotifier::Notify(const std::string& title,
                                                     const std::string& body, std::string& error) {
  Message call(dbus_message_new_method_call(kService, kPath, kInterface, "Notify"));
  if (!call.handle) {
    error = "out of memory";
    return std::nullopt;
  }
  const std::string summary = ValidUtf8(title);
  const std::string text = ValidUtf8(body);
  // libdbus takes the address of each value, for a string the address of its char pointer, so the
  // constants need local variables.
  const char* app = kAppName;
  const char* icon = kIcon;
  const char* summaryText = summary.c_str();
  const char* bodyText = text.c_str();
  // Zero asks for a new notification instead of replacing an earlier one.
  const dbus_uint32_t replaces = 0;
  const dbus_int32_t timeout = kDaemonDecidesHowLong;

  DBusMessageIter args, actions, hints, entry, variant;
  dbus_message_iter_init_append(call.handle, &args);
  // The order of the arguments is fixed by the Notify method: name, replaced id, icon, summary,
  // body, actions, hints, timeout. The first append that fails stops the rest.
  bool built = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summaryText) &&
               dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &bodyText);
  // There are no actions, but the empty array must still be sent to match the method's signature.
  built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
          dbus_message_iter_close_container(&args, &actions);
  // The hint that ties the notification to the game's menu entry (and so its name and icon).
  const char* hintName = "desktop-entry";
  const char* hintValue = kDesktopEntry;
  // One dictionary entry in an array, its value wrapped in a variant. Containers close in the
  // reverse of the order they were opened; a dictionary entry takes no signature of its own, hence
  // the nullptr.
  built = built && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
          dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
          dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &hintName) &&
          dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant) &&
          dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &hintValue) &&
          dbus_message_iter_close_container(&entry, &variant) &&
          dbus_message_iter_close_container(&hints, &entry) &&
          dbus_message_iter_close_container(&args, &hints);
  built = built && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
  if (!built) {
    error = "out of memory";
    return std::nullopt;
  }

  Error e;
  // Holds the calling thread for up to 5000 ms. An error sent back by the daemon also gives a null
  // reply, with its text in e.
  Message reply(dbus_connection_send_with_reply_and_block(bus_->connection, call.handle,
                                                          kReplyTimeoutMs, &e.error));
  if (!reply.handle) {
    error = e.Text("no answer from the notification daemon");
    return std::nullopt;
  }
  dbus_uint32_t id = 0;
  // A reply arrived, so e is still unset and can be used again for a mismatch of types.
  if (!dbus_message_get_args(reply.handle, &e.error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
    error = "the notification daemon's answer is not an id: " + e.Text("unreadable");
    return std::nullopt;
  }
  return id;
}

// The reply carries nothing to read: any answer that is not an error counts as success.
bool DesktopNotifier::Close(std::uint32_t id, std::string& error) {
  Message call(dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification"));
  const dbus_uint32_t value = id;
  if (!call.handle ||
      !dbus_message_append_args(call.handle, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID)) {
    error = "out of memory";
    return false;
  }
  Error e;
  Message reply(dbus_connection_send_with_reply_and_block(bus_->connection, call.handle,
                                                          kReplyTimeoutMs, &e.error));
  if (!reply.handle) {
    error = e.Text("no answer from the notification daemon");
    return false;
  }
  return true;
}

}  // namespace engine
