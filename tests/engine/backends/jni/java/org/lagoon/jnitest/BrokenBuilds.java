// Build classes as no phone should have them, for the failures of reading the OS version: a
// field missing, of the wrong type or null, and an initializer that throws.
package org.lagoon.jnitest;

public final class BrokenBuilds {
  private BrokenBuilds() {}

  public static final class NoRelease {
    public static int SDK_INT = 33;

    private NoRelease() {}
  }

  public static final class NullRelease {
    public static String RELEASE = null;
    public static int SDK_INT = 33;

    private NullRelease() {}
  }

  public static final class SdkIntAsText {
    public static String RELEASE = "13";
    public static String SDK_INT = "33";

    private SdkIntAsText() {}
  }

  public static final class NoId {
    public static String DISPLAY = "TP1A.220624.014 release-keys";

    private NoId() {}
  }

  // Its initializer throws when the class is first looked up; after that, the JVM answers
  // every lookup with NoClassDefFoundError.
  public static final class Throwing {
    public static String RELEASE = unreadable();
    public static int SDK_INT = 33;

    private Throwing() {}

    private static String unreadable() { throw new IllegalStateException("ro.build.version.release is unreadable"); }
  }
}
