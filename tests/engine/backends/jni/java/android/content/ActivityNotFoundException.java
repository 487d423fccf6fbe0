// Stand-in: what starting an intent throws when no app on the phone takes it.
package android.content;

public class ActivityNotFoundException extends RuntimeException {
  private static final long serialVersionUID = 1L;

  public ActivityNotFoundException(String message) { super(message); }
}
