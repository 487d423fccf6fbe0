// Stand-in: a content address, as the file provider hands them out.
package android.net;

public final class Uri implements android.os.Parcelable {
  private final String text;

  public Uri(String text) { this.text = text; }

  @Override
  public String toString() { return text; }
}
