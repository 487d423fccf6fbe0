// Stand-in: an intent that records how it is built and describes itself when started.
package android.content;

import org.lagoon.jnitest.Calls;

public class Intent {
  public static final String EXTRA_STREAM = "android.intent.extra.STREAM";

  private final String action;
  private String type;
  private String extraName;
  private Object extra;

  public Intent(String action) {
    Calls.add("new Intent(" + action + ")");
    this.action = action;
  }

  public Intent setType(String type) {
    Calls.add("Intent.setType(" + type + ")");
    this.type = type;
    return this;
  }

  public Intent putExtra(String name, android.os.Parcelable value) {
    Calls.add("Intent.putExtra(" + name + ", " + value + ")");
    extraName = name;
    extra = value;
    return this;
  }

  @Override
  public String toString() {
    return action + " type=" + type + " " + extraName + "=" + extra;
  }
}
