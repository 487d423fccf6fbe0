// Stand-in: an activity whose folders are given by the test; it records every call.
package android.app;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import java.io.File;
import org.lagoon.jnitest.Calls;

public class Activity extends android.content.Context {
  private final File files;
  private final File cache;
  private boolean refuseStarts;

  public Activity(String files, String cache) {
    this.files = new File(files);
    this.cache = new File(cache);
  }

  // The files folder without a recorded call, for the stand-in file provider.
  public File filesRoot() { return files; }

  // From now on no app takes an intent: startActivity throws, as on a phone without one.
  public void refuseStarts() { refuseStarts = true; }

  @Override
  public File getFilesDir() {
    Calls.add("Activity.getFilesDir()");
    return files;
  }

  @Override
  public File getCacheDir() {
    Calls.add("Activity.getCacheDir()");
    return cache;
  }

  @Override
  public void startActivity(Intent intent) {
    Calls.add("Activity.startActivity(" + intent + ")");
    if (refuseStarts) throw new ActivityNotFoundException("No Activity found to handle " + intent);
  }
}
