// Stand-in: the part of a context the device bridge calls.
package android.content;

public abstract class Context {
  public abstract java.io.File getFilesDir();

  public abstract java.io.File getCacheDir();

  public abstract void startActivity(Intent intent);
}
