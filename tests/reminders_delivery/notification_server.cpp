// A stand-in for the desktop's notification daemon, for tests: it owns
// org.freedesktop.Notifications on the session bus it is given and writes one line per call
// to a record file, so a test can read what a program showed and closed:
//   Notify<TAB>app<TAB>summary<TAB>body<TAB>desktop-entry hint   (answered with ids 1, 2, ...)
//   Close<TAB>id
// It writes "ready" as the first line once it owns the name, and ends when the bus goes away,
// on SIGTERM, or after --seconds (bounded, so a test that fails can never leave it behind).
#include <dbus/dbus.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

volatile sig_atomic_t stopping = 0;
void Stop(int) { stopping = 1; }

std::string recordFile;
dbus_uint32_t nextId = 1;

// Tabs and line breaks would break the record's lines.
std::string Flat(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (c == '\t' || c == '\n') c = ' ';
  return out;
}

void Record(const std::string& line) {
  std::ofstream out(recordFile, std::ios::app);
  out << line << '\n';
}

std::string DesktopEntryHint(DBusMessageIter* hints) {
  DBusMessageIter entry;
  dbus_message_iter_recurse(hints, &entry);
  while (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY) {
    DBusMessageIter pair, variant;
    dbus_message_iter_recurse(&entry, &pair);
    const char* key = nullptr;
    dbus_message_iter_get_basic(&pair, &key);
    dbus_message_iter_next(&pair);
    dbus_message_iter_recurse(&pair, &variant);
    if (key && std::strcmp(key, "desktop-entry") == 0 &&
        dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_STRING) {
      const char* value = nullptr;
      dbus_message_iter_get_basic(&variant, &value);
      return Flat(value);
    }
    dbus_message_iter_next(&entry);
  }
  return "";
}

DBusHandlerResult Handle(DBusConnection* connection, DBusMessage* message, void*) {
  const char* iface = "org.freedesktop.Notifications";
  DBusMessage* reply = nullptr;
  if (dbus_message_is_method_call(message, iface, "Notify")) {
    DBusMessageIter args;
    const char* text[5] = {};  // app, (replaces), icon, summary, body
    dbus_message_iter_init(message, &args);
    for (int i = 0; i < 5; ++i) {
      if (i != 1) dbus_message_iter_get_basic(&args, &text[i]);
      dbus_message_iter_next(&args);
    }
    dbus_message_iter_next(&args);  // the actions
    const std::string hint = DesktopEntryHint(&args);
    Record("Notify\t" + Flat(text[0]) + "\t" + Flat(text[3]) + "\t" + Flat(text[4]) + "\t" + hint);
    reply = dbus_message_new_method_return(message);
    const dbus_uint32_t id = nextId++;
    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
  } else if (dbus_message_is_method_call(message, iface, "CloseNotification")) {
    dbus_uint32_t id = 0;
    dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    Record("Close\t" + std::to_string(id));
    reply = dbus_message_new_method_return(message);
  } else {
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  }
  dbus_connection_send(connection, reply, nullptr);
  dbus_message_unref(reply);
  return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--record") == 0) recordFile = argv[i + 1];
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
  }
  if (recordFile.empty()) {
    std::fprintf(stderr, "usage: notification_server --record FILE [--seconds N]\n");
    return 2;
  }
  signal(SIGTERM, Stop);
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (!connection) {
    std::fprintf(stderr, "notification_server: %s\n", error.message);
    return 1;
  }
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  if (dbus_bus_request_name(connection, "org.freedesktop.Notifications",
                            DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
      DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    std::fprintf(stderr, "notification_server: cannot own the name\n");
    return 1;
  }
  const DBusObjectPathVTable table = {nullptr, &Handle, nullptr, nullptr, nullptr, nullptr};
  dbus_connection_register_object_path(connection, "/org/freedesktop/Notifications", &table,
                                       nullptr);
  Record("ready");
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!stopping && std::chrono::steady_clock::now() < end &&
         dbus_connection_read_write_dispatch(connection, 100)) {
  }
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
  return 0;
}
