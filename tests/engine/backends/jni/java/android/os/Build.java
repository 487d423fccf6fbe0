// Stand-in: the build's identity and Android version. A phone's fields are final; these are
// not, so a test can give the values it needs.
package android.os;

public class Build {
  public static String ID = "TP1A.220624.014";

  private Build() {}

  public static class VERSION {
    public static String RELEASE = "13";
    public static int SDK_INT = 33;

    private VERSION() {}
  }
}
