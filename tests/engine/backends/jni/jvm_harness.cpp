// The JNI tests' JVM: its start, the watch on what it prints, and the booking table.
#include "tests/engine/backends/jni/jvm_harness.h"

#include <langinfo.h>
#include <stdlib.h>

#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string_view>

namespace lagoon {

namespace {

// What the JVM itself printed (its -Xcheck:jni warnings among it), kept for the running test
// to check; the JVM prints from its own threads too, hence the lock.
std::mutex g_jvm_output_lock;
std::string g_jvm_output;

jint JNICALL JvmPrints(FILE* stream, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char text[2048];
  std::vsnprintf(text, sizeof text, format, copy);
  va_end(copy);
  {
    const std::lock_guard<std::mutex> lock(g_jvm_output_lock);
    g_jvm_output += text;
  }
  return std::vfprintf(stream, format, args);  // still shown, as without the hook
}

// The JVM reads and writes file names in the encoding of the locale the environment names for
// LC_CTYPE (sun.jnu.encoding; JDK 17 overwrites a -Dsun.jnu.encoding given to it), so without
// a locale every name outside ASCII turns to '?'. The phone's runtime always uses UTF-8; here
// a UTF-8 LC_CTYPE is put in the environment when it names none. Setting the process's locale
// alone would not last: the JVM calls setlocale(LC_ALL, "") as it starts.
bool Utf8FileNamesForTheJvm() {
  const auto utf8 = [] {
    return std::setlocale(LC_CTYPE, "") != nullptr && std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  };
  if (utf8()) return true;
  const char* all = std::getenv("LC_ALL");
  ::setenv(all != nullptr && *all != '\0' ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);  // LC_ALL outranks LC_CTYPE
  return utf8();
}

}  // namespace

std::string TakeJvmWarnings() {
  std::string output;
  {
    const std::lock_guard<std::mutex> lock(g_jvm_output_lock);
    output.swap(g_jvm_output);
  }
  std::string warnings;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("warning") != std::string::npos) warnings += line + "\n";
  }
  return warnings;
}

JNIEnv* RealEnv() {
  static JNIEnv* env = [] {
    if (!Utf8FileNamesForTheJvm()) return static_cast<JNIEnv*>(nullptr);
    std::string class_path = std::string("-Djava.class.path=") + LAGOON_JNI_CLASSES;
    JavaVMOption options[] = {{const_cast<char*>(class_path.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr},
                              {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&JvmPrints)}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* made = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&made), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
    return made;
  }();
  return env;
}

RefBook g_refs;

namespace {

const JNINativeInterface_* g_jvm_table = nullptr;

bool Booking() { return g_refs.on && g_refs.java_depth == 0; }

jobject Made(jobject ref) {
  if (Booking() && ref != nullptr) g_refs.live.push_back(ref);
  return ref;
}

// Runs a call that may run Java code (and so the JDK's native code) as one step.
template <class Call>
auto InJava(Call call) {
  ++g_refs.java_depth;
  auto result = call();
  --g_refs.java_depth;
  return result;
}

}  // namespace

void InstallBooking(JNIEnv* env) {
  static JNINativeInterface_ table = [env] {
    g_jvm_table = env->functions;
    JNINativeInterface_ t = *g_jvm_table;
    t.FindClass = [](JNIEnv* e, const char* name) {
      if (Booking()) g_refs.lookups.push_back(std::string("FindClass ") + name);
      return static_cast<jclass>(Made(InJava([&] { return g_jvm_table->FindClass(e, name); })));
    };
    t.GetStaticFieldID = [](JNIEnv* e, jclass type, const char* name, const char* signature) {
      if (Booking()) g_refs.lookups.push_back(std::string("static ") + name + " " + signature);
      return g_jvm_table->GetStaticFieldID(e, type, name, signature);
    };
    t.GetObjectClass = [](JNIEnv* e, jobject object) {
      return static_cast<jclass>(Made(g_jvm_table->GetObjectClass(e, object)));
    };
    t.GetStaticObjectField = [](JNIEnv* e, jclass type, jfieldID field) {
      return Made(g_jvm_table->GetStaticObjectField(e, type, field));
    };
    t.CallObjectMethodV = [](JNIEnv* e, jobject object, jmethodID method, va_list args) {
      return Made(InJava([&] { return g_jvm_table->CallObjectMethodV(e, object, method, args); }));
    };
    t.CallStaticObjectMethodV = [](JNIEnv* e, jclass type, jmethodID method, va_list args) {
      return Made(InJava([&] { return g_jvm_table->CallStaticObjectMethodV(e, type, method, args); }));
    };
    t.NewObjectV = [](JNIEnv* e, jclass type, jmethodID method, va_list args) {
      return Made(InJava([&] { return g_jvm_table->NewObjectV(e, type, method, args); }));
    };
    t.CallVoidMethodV = [](JNIEnv* e, jobject object, jmethodID method, va_list args) {
      InJava([&] {
        g_jvm_table->CallVoidMethodV(e, object, method, args);
        return 0;
      });
    };
    t.NewString = [](JNIEnv* e, const jchar* chars, jsize length) {
      return static_cast<jstring>(Made(g_jvm_table->NewString(e, chars, length)));
    };
    t.NewStringUTF = [](JNIEnv* e, const char* text) {
      return static_cast<jstring>(Made(g_jvm_table->NewStringUTF(e, text)));
    };
    t.ExceptionOccurred = [](JNIEnv* e) { return static_cast<jthrowable>(Made(g_jvm_table->ExceptionOccurred(e))); };
    t.NewLocalRef = [](JNIEnv* e, jobject ref) { return Made(g_jvm_table->NewLocalRef(e, ref)); };
    t.DeleteLocalRef = [](JNIEnv* e, jobject ref) {
      if (Booking() && ref != nullptr) {
        if (g_refs.live.empty() || g_refs.live.back() != ref) {
          g_refs.faults.push_back("a reference freed out of order or twice");
        } else {
          g_refs.live.pop_back();
        }
      }
      g_jvm_table->DeleteLocalRef(e, ref);
    };
    return t;
  }();
  env->functions = &table;
}

jstring JavaString(JNIEnv* env, const std::string& text) {
  const std::u16string utf16 = std::filesystem::path(text).u16string();
  return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
}

std::string NativeString(JNIEnv* env, jstring text) {
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  const std::u16string utf16(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
  env->ReleaseStringChars(text, chars);
  return std::filesystem::path(utf16).string();
}

}  // namespace lagoon
