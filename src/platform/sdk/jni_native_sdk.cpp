/*
 * Turns each call by name into a static Java call on the bridge class: get the thread's
 * environment, open a local frame, look the method up, call it, then turn an exception into a log
 * line. For callbacks, a handler on the heap travels to Java as a long inside a new proxy, comes
 * back through Deliver with each result and is deleted by Release. Create comes first, since it
 * finds both classes and binds those two native methods.
 */
#include "platform/sdk/jni_native_sdk.h"

#include <jni.h>

#include <atomic>
#include <string>

#include "platform/services/log.h"
#include "platform/ui/utf8.h"

namespace engine {

namespace {

// Handlers given out by CallWithCallback and not yet freed by Release. Atomic because the two may
// run on different threads.
std::atomic<std::size_t> liveProxies{0};

// Java strings are UTF-16; the JNI "UTF" calls give modified UTF-8, which differs for
// characters beyond the basic plane, so convert from the UTF-16 units.
std::string ToUtf8(JNIEnv* env, jstring text) {
  const jsize length = env->GetStringLength(text);
  const jchar* units = env->GetStringChars(text, nullptr);
  if (!units) return {};
  std::string out;
  out.reserve(static_cast<std::size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 is U+1F600: 0x3D shifted by 10 is 0xF400, the low half adds 0x200,
      // and 0x10000 on top gives 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone half of a pair
    }
    utf8::Append(out, c);
  }
  env->ReleaseStringChars(text, units);
  return out;
}

// The pending exception as "class: message", cleared.
std::string TakeException(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before the lookups below, because JNI does not allow them while an exception is
  // pending. The local reference in thrown keeps the object for toString.
  env->ExceptionClear();
  if (!thrown) return "unknown error";
  std::string text = "a Java exception";
  jclass throwableClass = env->FindClass("java/lang/Throwable");
  jmethodID toString =
      throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
  if (toString) {
    auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    // toString is Java code and may throw too; that second exception is dropped so that none is
    // left pending for the caller.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (described) text = ToUtf8(env, described);
  } else if (env->ExceptionCheck()) {
    env->ExceptionClear();
  }
  return text;
}

// One JNI call's local references, all released when it ends.
class LocalFrame {
 public:
  // A thread attached from C++ has no return to Java that would free its local references, so each
  // call brings a frame of its own.
  explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == JNI_OK) {}
  ~LocalFrame() {
    // Popping after a failed push would take away a frame that belongs to the caller.
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool ok() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

// The handle is the pointer CallWithCallback gave to the proxy's constructor. It can be delivered
// to many times, but not after Release has had it.
void JNICALL Deliver(JNIEnv*, jclass, jlong handle, jint adState) {
  auto* handler = reinterpret_cast<NativeResultHandler*>(handle);
  if (handler && *handler) (*handler)(static_cast<int>(adState));
}

// Must come once for each handle: a second call would delete the handler again and lower the count
// twice. A zero handle is ignored.
void JNICALL Release(JNIEnv*, jclass, jlong handle) {
  auto* handler = reinterpret_cast<NativeResultHandler*>(handle);
  if (!handler) return;
  delete handler;
  liveProxies.fetch_sub(1);
}

// An environment is valid only on its own thread, so it is asked for at each call and not stored.
// A thread the VM does not know yet is attached first; null means that this failed.
JNIEnv* EnvOf(JavaVM* vm) {
  void* env = nullptr;
  const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (got == JNI_OK) return static_cast<JNIEnv*>(env);
  if (got == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK)
    return static_cast<JNIEnv*>(env);
  return nullptr;
}

}  // namespace

struct JniNativeSdk::Classes {
  jclass bridge = nullptr;  // global references
  jclass proxy = nullptr;
  jmethodID proxyConstructor = nullptr;
};

// From the frame onwards, each failure puts the pending exception's text into the reason and
// clears it, so the caller gets null with no exception left behind. The error pointer may be null.
std::unique_ptr<JniNativeSdk> JniNativeSdk::Create(JavaVM_* vm, std::string* error) {
  auto fail = [error](std::string why) -> std::unique_ptr<JniNativeSdk> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!vm) return fail("no Java VM");
  JNIEnv* env = EnvOf(vm);
  if (!env) return fail("this thread cannot be attached to the Java VM");
  LocalFrame frame(env);
  if (!frame.ok()) return fail(TakeException(env));
  auto classes = std::make_unique<Classes>();
  jclass bridge = env->FindClass(kBridgeClass);
  if (!bridge) return fail(std::string("the class ") + kBridgeClass + " is missing: " + TakeException(env));
  jclass proxy = env->FindClass(kProxyClass);
  if (!proxy) return fail(std::string("the class ") + kProxyClass + " is missing: " + TakeException(env));
  const JNINativeMethod natives[] = {
      {const_cast<char*>("deliver"), const_cast<char*>("(JI)V"), reinterpret_cast<void*>(&Deliver)},
      {const_cast<char*>("release"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Release)},
  };
  if (env->RegisterNatives(proxy, natives, 2) != JNI_OK)
    return fail("the proxy's native methods cannot be bound: " + TakeException(env));
  jmethodID constructor = env->GetMethodID(proxy, "<init>", "(J)V");
  if (!constructor) return fail("the proxy has no (long) constructor: " + TakeException(env));
  // FindClass gives local references, which end with the frame, while later calls need the classes
  // for as long as this object lives. The constructor's id is no reference; it stays valid while
  // its class is loaded, which the global reference ensures.
  classes->bridge = static_cast<jclass>(env->NewGlobalRef(bridge));
  classes->proxy = static_cast<jclass>(env->NewGlobalRef(proxy));
  classes->proxyConstructor = constructor;
  return std::unique_ptr<JniNativeSdk>(new JniNativeSdk(vm, std::move(classes)));
}

JniNativeSdk::JniNativeSdk(JavaVM_* vm, std::unique_ptr<Classes> classes)
    : vm_(vm), classes_(std::move(classes)) {}

// Frees only the class references. Handlers still held by proxies are left to Release, so results
// can arrive after this object is gone.
JniNativeSdk::~JniNativeSdk() {
  if (JNIEnv* env = EnvOf(vm_)) {
    env->DeleteGlobalRef(classes_->bridge);
    env->DeleteGlobalRef(classes_->proxy);
  }
}

std::size_t JniNativeSdk::LiveProxyCount() { return liveProxies.load(); }

namespace {

// Looks a static method of the bridge up; logs and answers none when it is missing.
jmethodID StaticMethod(JNIEnv* env, jclass bridge, std::string_view method, const char* signature) {
  // JNI needs a null-terminated name, which a string_view does not promise.
  const std::string name(method);
  jmethodID id = env->GetStaticMethodID(bridge, name.c_str(), signature);
  if (!id) {
    Log::Error("JSBridge." + name + signature + " cannot be called: " + TakeException(env));
  }
  return id;
}

// After a call: a Java exception becomes an error line and the call counts as failed.
bool Failed(JNIEnv* env, std::string_view method) {
  if (!env->ExceptionCheck()) return false;
  Log::Error("JSBridge." + std::string(method) + " threw " + TakeException(env));
  return true;
}

}  // namespace

int JniNativeSdk::CallInt(std::string_view method) {
  JNIEnv* env = EnvOf(vm_);
  if (!env) return 0;
  LocalFrame frame(env);
  jmethodID id = StaticMethod(env, classes_->bridge, method, "()I");
  if (!id) return 0;
  const jint value = env->CallStaticIntMethod(classes_->bridge, id);
  // The value means nothing once Java has thrown, so the exception decides first.
  return Failed(env, method) ? 0 : static_cast<int>(value);
}

std::optional<std::string> JniNativeSdk::CallString(std::string_view method) {
  JNIEnv* env = EnvOf(vm_);
  if (!env) return std::nullopt;
  LocalFrame frame(env);
  jmethodID id = StaticMethod(env, classes_->bridge, method, "()Ljava/lang/String;");
  if (!id) return std::nullopt;
  auto value = static_cast<jstring>(env->CallStaticObjectMethod(classes_->bridge, id));
  // Failed stands first so that a pending exception is logged and cleared even when the value is
  // null.
  if (Failed(env, method) || !value) return std::nullopt;
  return ToUtf8(env, value);
}

void JniNativeSdk::CallVoid(std::string_view method) {
  JNIEnv* env = EnvOf(vm_);
  if (!env) return;
  LocalFrame frame(env);
  if (jmethodID id = StaticMethod(env, classes_->bridge, method, "()V")) {
    env->CallStaticVoidMethod(classes_->bridge, id);
    Failed(env, method);
  }
}

// When there is no environment or no such method, the handler is dropped without being called, so
// the request gets no report.
void JniNativeSdk::CallWithCallback(std::string_view method, NativeResultHandler onResult) {
  JNIEnv* env = EnvOf(vm_);
  if (!env) return;
  LocalFrame frame(env);
  jmethodID id =
      StaticMethod(env, classes_->bridge, method, "(Lcom/quib/Interface/NativeCallback;)V");
  if (!id) return;
  auto* handler = new NativeResultHandler(std::move(onResult));
  // Counted before the proxy exists, so that Release, from Java or from the failure path below,
  // has an addition to take back.
  liveProxies.fetch_add(1);
  jobject proxy = env->NewObject(classes_->proxy, classes_->proxyConstructor,
                                 static_cast<jlong>(reinterpret_cast<std::intptr_t>(handler)));
  if (!proxy) {
    // No proxy was made, so no cleaner will free the handler.
    Log::Error("The advert proxy for JSBridge." + std::string(method) + " cannot be made: " +
               TakeException(env));
    Release(env, nullptr, reinterpret_cast<jlong>(handler));
    return;
  }
  env->CallStaticVoidMethod(classes_->bridge, id, proxy);
  // Even after an exception the handler is left alone: the proxy exists and owns it, and deleting
  // it here would free it twice.
  Failed(env, method);
}

}  // namespace engine
