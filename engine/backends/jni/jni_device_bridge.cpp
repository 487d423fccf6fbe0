// JniDeviceBridge: the activity's folders, the share intent and the build's version, step
// by step over JNI.
#include "engine/backends/jni/jni_device_bridge.h"

#include <optional>
#include <vector>

namespace lagoon {

namespace {

// Carries out each device request as a chain of JNI steps, where the first step to fail ends the
// operation with an error naming it. The public methods fetch the calling thread's environment,
// open a JavaScope to own the references, and pass each result through Take, Id, String or Thrown
// before going on. That order matters, because most JNI functions must not be called while an
// exception is pending. Text crosses as UTF-16 through the two converters, since JNI's own UTF
// functions use a modified UTF-8 that differs for zero and for characters above U+FFFF.
constexpr const char* kFileClass = "java/io/File";
constexpr const char* kProviderClass = "androidx/core/content/FileProvider";
constexpr const char* kIntentClass = "android/content/Intent";
constexpr const char* kActionSend = "android.intent.action.SEND";

// UTF-8 to UTF-16; none when the bytes are not UTF-8 (the JVM would refuse them).
std::optional<std::u16string> Utf16(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    // The lead byte gives the sequence length and the highest bits of the code: 0xE2 matches the
    // three-byte pattern and leaves 0x02.
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07u;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + static_cast<size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      code = (code << 6) | (next & 0x3Fu);
    }
    // The smallest code that needs each length, indexed by length, so entry 0 is not used. It
    // refuses overlong forms: C0 80 decodes to 0, which is below the 0x80 that two bytes require.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    if (code >= 0x10000) {
      // Codes above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give
      // D83D and lower ten bits DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += static_cast<size_t>(length);
  }
  return out;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(const jchar* chars, jsize length) {
  std::string out;
  for (jsize i = 0; i < length; ++i) {
    char32_t code = chars[i];
    // The length test comes before the look at the next unit, so a high surrogate at the very end
    // is not read past and falls to the branch below.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
      // Joins the pair again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      // Two bytes hold eleven bits: U+00E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

// One operation's Java objects: each checked as it comes (a pending exception is cleared and
// becomes the failure) and all released, newest first, when the operation ends.
class JavaScope {
 public:
  // A JNIEnv belongs to one thread, so the scope must be used and destroyed on the thread that
  // supplied it.
  explicit JavaScope(JNIEnv* env) : env_(env) {}
  JavaScope(const JavaScope&) = delete;
  JavaScope& operator=(const JavaScope&) = delete;
  ~JavaScope() {
    // On a natively attached thread local references would otherwise last until it detaches, and
    // repeated calls would pile them up.
    for (auto ref = refs_.rbegin(); ref != refs_.rend(); ++ref) env_->DeleteLocalRef(*ref);
  }

  JNIEnv* Env() const { return env_; }

  // A new local reference from the call just made, or why that call failed.
  template <class T>
  Result<T> Take(T ref, const std::string& step) {
    // The exception is looked at before null, so the error carries Java's reason rather than a
    // bare "null".
    if (Status thrown = Thrown(step); !thrown) {
      if (ref != nullptr) env_->DeleteLocalRef(ref);
      return Fail(thrown.Error());
    }
    if (ref == nullptr) return Fail(step + ": Java gave back null");
    // From here the scope owns the reference: callers neither delete it nor use it after the scope
    // ends.
    refs_.push_back(ref);
    return ref;
  }

  // A method or field id from the lookup just made, or why it failed.
  template <class T>
  Result<T> Id(T id, const std::string& step) {
    // Ids are not object references, so there is nothing to record for release.
    if (Status thrown = Thrown(step); !thrown) return Fail(thrown.Error());
    if (id == nullptr) return Fail(step + ": not found");
    return id;
  }

  // The string made from `text`, or why it could not be.
  Result<jstring> String(std::string_view text, const std::string& step) {
    const std::optional<std::u16string> utf16 = Utf16(text);
    if (!utf16) return Fail(step + ": the text is not UTF-8");
    // NewString takes the length explicitly, so a zero character inside the text does not end it.
    return Take(env_->NewString(reinterpret_cast<const jchar*>(utf16->data()), static_cast<jsize>(utf16->size())),
                step);
  }

  // Ok, or the pending exception (cleared) as a failure naming `step`.
  Status Thrown(const std::string& step) {
    if (env_->ExceptionCheck() == JNI_FALSE) return {};
    jthrowable thrown = env_->ExceptionOccurred();
    // Cleared before Describe runs, because that makes Java calls of its own. The local reference
    // in thrown keeps the exception object alive past the clear.
    env_->ExceptionClear();
    std::string text = Describe(thrown);
    env_->DeleteLocalRef(thrown);
    return Fail(step + ": " + text);
  }

  std::string Read(jstring text) {
    // The length counts UTF-16 units and is needed for the conversion, as the characters from
    // GetStringChars need not end in a zero.
    const jsize length = env_->GetStringLength(text);
    const jchar* chars = env_->GetStringChars(text, nullptr);
    // When the characters cannot be obtained, the exception is dropped and the result is an empty
    // string.
    if (chars == nullptr) {
      env_->ExceptionClear();
      return {};
    }
    std::string out = Utf8(chars, length);
    env_->ReleaseStringChars(text, chars);
    return out;
  }

 private:
  // The throwable's toString(), e.g. "java.lang.IllegalArgumentException: ...".
  std::string Describe(jthrowable thrown) {
    // This text stays when toString cannot be found, throws or returns null.
    std::string text = "a Java exception";
    jclass type = env_->GetObjectClass(thrown);
    jmethodID to_string = env_->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (to_string != nullptr) {
      auto message = static_cast<jstring>(env_->CallObjectMethod(thrown, to_string));
      if (env_->ExceptionCheck() == JNI_FALSE && message != nullptr) text = Read(message);
      // Cleared directly and not through Thrown, which calls Describe and could recurse if
      // toString kept throwing.
      env_->ExceptionClear();
      if (message != nullptr) env_->DeleteLocalRef(message);
    }
    env_->ExceptionClear();
    env_->DeleteLocalRef(type);
    return text;
  }

  JNIEnv* env_;
  std::vector<jobject> refs_;
};

// Leaves the calling function with the failure of a Result expression, else its value.
#define LAGOON_JAVA_TRY(name, expression) \
  auto name##_result = (expression);      \
  if (!name##_result) return Fail(name##_result.Error()); \
  auto name = *name##_result

// Both references are borrowed from the scope that CurrentActivity was given, so an Activity must
// not outlive that scope.
struct Activity {
  jobject object;
  jclass type;
};

Result<Activity> CurrentActivity(JavaScope& scope, const std::string& player_class) {
  JNIEnv* env = scope.Env();
  LAGOON_JAVA_TRY(player, scope.Take(env->FindClass(player_class.c_str()), "FindClass " + player_class));
  LAGOON_JAVA_TRY(field, scope.Id(env->GetStaticFieldID(player, "currentActivity", "Landroid/app/Activity;"),
                                  player_class + ".currentActivity"));
  // A null field, as when there is no current activity, fails in Take, so later steps have a real
  // object.
  LAGOON_JAVA_TRY(activity, scope.Take(env->GetStaticObjectField(player, field), player_class + ".currentActivity"));
  // The object's runtime class is enough for the later method lookups, because GetMethodID also
  // finds inherited methods.
  LAGOON_JAVA_TRY(type, scope.Take(env->GetObjectClass(activity), "the activity's class"));
  return Activity{activity, type};
}

// A static String field of `type`, or why it could not be read (a null one included).
Result<std::string> StaticString(JavaScope& scope, jclass type, const char* field, const std::string& step) {
  JNIEnv* env = scope.Env();
  LAGOON_JAVA_TRY(id, scope.Id(env->GetStaticFieldID(type, field, "Ljava/lang/String;"), step));
  LAGOON_JAVA_TRY(text, scope.Take(static_cast<jstring>(env->GetStaticObjectField(type, id)), step));
  // Read copies the characters into a std::string, so the result outlives the Java string.
  return scope.Read(text);
}

}  // namespace

Result<std::string> JniDeviceBridge::ActivityFolder(const char* method) {
  // An empty env_ is treated like an unattached thread; calling an empty std::function would
  // throw.
  JNIEnv* env = env_ ? env_() : nullptr;
  if (env == nullptr) return Fail(std::string(method) + ": this thread is not attached to the Java VM");
  JavaScope scope(env);
  LAGOON_JAVA_TRY(activity, CurrentActivity(scope, settings_.player_class));
  const std::string step = std::string("Activity.") + method;
  LAGOON_JAVA_TRY(get_dir, scope.Id(env->GetMethodID(activity.type, method, "()Ljava/io/File;"), step));
  LAGOON_JAVA_TRY(folder, scope.Take(env->CallObjectMethod(activity.object, get_dir), step));
  LAGOON_JAVA_TRY(file_class, scope.Take(env->FindClass(kFileClass), "FindClass java/io/File"));
  // getCanonicalPath gives an absolute path with links and dots resolved. It may throw an
  // IOException, which the Take below turns into a failure.
  LAGOON_JAVA_TRY(canonical, scope.Id(env->GetMethodID(file_class, "getCanonicalPath", "()Ljava/lang/String;"),
                                      "File.getCanonicalPath"));
  LAGOON_JAVA_TRY(path, scope.Take(static_cast<jstring>(env->CallObjectMethod(folder, canonical)),
                                   "File.getCanonicalPath"));
  return scope.Read(path);
}

Result<std::string> JniDeviceBridge::FilesDir() { return ActivityFolder("getFilesDir"); }

Result<std::string> JniDeviceBridge::CacheDir() { return ActivityFolder("getCacheDir"); }

// Wraps the path in a java.io.File, has FileProvider turn that into a content URI, puts the MIME
// type and the URI into a send intent, and starts it from the activity. A failure before the last
// call leaves nothing started.
Status JniDeviceBridge::ShareFile(const std::string& path, std::string_view mime_type) {
  JNIEnv* env = env_ ? env_() : nullptr;
  if (env == nullptr) return Fail("ExportFile: this thread is not attached to the Java VM");
  JavaScope scope(env);
  LAGOON_JAVA_TRY(activity, CurrentActivity(scope, settings_.player_class));

  LAGOON_JAVA_TRY(file_class, scope.Take(env->FindClass(kFileClass), "FindClass java/io/File"));
  // "<init>" is JNI's name for a constructor, whose signature returns void. Making a File does not
  // touch the disk, so a missing file is not noticed here.
  LAGOON_JAVA_TRY(file_init, scope.Id(env->GetMethodID(file_class, "<init>", "(Ljava/lang/String;)V"), "new File"));
  LAGOON_JAVA_TRY(java_path, scope.String(path, "new File"));
  LAGOON_JAVA_TRY(file, scope.Take(env->NewObject(file_class, file_init, java_path), "new File"));

  // This class comes from the app's AndroidX library, not from the platform; if the app does not
  // contain it, the share ends here.
  LAGOON_JAVA_TRY(provider, scope.Take(env->FindClass(kProviderClass), "FindClass FileProvider"));
  LAGOON_JAVA_TRY(get_uri, scope.Id(env->GetStaticMethodID(provider, "getUriForFile",
                                                           "(Landroid/content/Context;Ljava/lang/String;Ljava/io/File;)"
                                                           "Landroid/net/Uri;"),
                                    "FileProvider.getUriForFile"));
  LAGOON_JAVA_TRY(authority, scope.String(settings_.file_provider_authority, "FileProvider.getUriForFile"));
  // getUriForFile throws when the authority names no provider or the file lies outside its
  // configured paths, and that text becomes the error.
  LAGOON_JAVA_TRY(uri, scope.Take(env->CallStaticObjectMethod(provider, get_uri, activity.object, authority, file),
                                  "FileProvider.getUriForFile"));

  LAGOON_JAVA_TRY(intent_class, scope.Take(env->FindClass(kIntentClass), "FindClass Intent"));
  LAGOON_JAVA_TRY(intent_init, scope.Id(env->GetMethodID(intent_class, "<init>", "(Ljava/lang/String;)V"),
                                        "new Intent"));
  LAGOON_JAVA_TRY(action, scope.String(kActionSend, "new Intent"));
  LAGOON_JAVA_TRY(intent, scope.Take(env->NewObject(intent_class, intent_init, action), "new Intent"));

  LAGOON_JAVA_TRY(set_type, scope.Id(env->GetMethodID(intent_class, "setType",
                                                      "(Ljava/lang/String;)Landroid/content/Intent;"),
                                     "Intent.setType"));
  LAGOON_JAVA_TRY(type, scope.String(mime_type, "Intent.setType"));
  // Even an unneeded return value goes through Take, which checks for an exception and releases
  // the extra local reference.
  LAGOON_JAVA_TRY(typed, scope.Take(env->CallObjectMethod(intent, set_type, type), "Intent.setType"));
  (void)typed;  // the same intent, returned for chaining

  LAGOON_JAVA_TRY(stream_field, scope.Id(env->GetStaticFieldID(intent_class, "EXTRA_STREAM", "Ljava/lang/String;"),
                                         "Intent.EXTRA_STREAM"));
  LAGOON_JAVA_TRY(stream, scope.Take(env->GetStaticObjectField(intent_class, stream_field), "Intent.EXTRA_STREAM"));
  // putExtra has many overloads; the signature picks the one for Parcelable, which Uri implements.
  LAGOON_JAVA_TRY(put_extra, scope.Id(env->GetMethodID(intent_class, "putExtra",
                                                       "(Ljava/lang/String;Landroid/os/Parcelable;)"
                                                       "Landroid/content/Intent;"),
                                      "Intent.putExtra"));
  LAGOON_JAVA_TRY(extended, scope.Take(env->CallObjectMethod(intent, put_extra, stream, uri), "Intent.putExtra"));
  (void)extended;

  LAGOON_JAVA_TRY(start, scope.Id(env->GetMethodID(activity.type, "startActivity", "(Landroid/content/Intent;)V"),
                                  "Activity.startActivity"));
  // A void call returns nothing to test, so an exception, for instance when no app handles the
  // intent, shows only through Thrown. Ok means startActivity returned normally, not that the user
  // sent the file.
  env->CallVoidMethod(activity.object, start, intent);
  return scope.Thrown("Activity.startActivity");
}

Result<std::string> JniDeviceBridge::OsDescription() {
  JNIEnv* env = env_ ? env_() : nullptr;
  if (env == nullptr) return Fail("Build.VERSION: this thread is not attached to the Java VM");
  JavaScope scope(env);
  const std::string& version_class = settings_.build_version_class;
  LAGOON_JAVA_TRY(version, scope.Take(env->FindClass(version_class.c_str()), "FindClass " + version_class));
  LAGOON_JAVA_TRY(release, StaticString(scope, version, "RELEASE", "Build.VERSION.RELEASE"));
  LAGOON_JAVA_TRY(sdk_field, scope.Id(env->GetStaticFieldID(version, "SDK_INT", "I"), "Build.VERSION.SDK_INT"));
  // An int has no null to mark a failure, so the exception check after it is the only sign that
  // the read went wrong.
  const jint sdk = env->GetStaticIntField(version, sdk_field);
  if (Status thrown = scope.Thrown("Build.VERSION.SDK_INT"); !thrown) return Fail(thrown.Error());
  const std::string& build_class = settings_.build_class;
  LAGOON_JAVA_TRY(build, scope.Take(env->FindClass(build_class.c_str()), "FindClass " + build_class));
  LAGOON_JAVA_TRY(id, StaticString(scope, build, "ID", "Build.ID"));
  // The version readers take the major number from the last word before the first full stop
  // and the minor from the first word after it, so the release comes first and a full stop
  // ends it, ahead of the build ID's own: RELEASE "13" reads 13 and 0, "12.1" reads 12 and
  // 1. ("Android OS 13 / API-33 (TP1A.220624.014)" would read 0 and 220624.)
  return "Android " + release + ". API " + std::to_string(sdk) + ". Build " + id;
}

#undef LAGOON_JAVA_TRY

}  // namespace lagoon
