// Stand-in: hands out content addresses for files under the activity's files folder, and
// throws as the real provider does for an undeclared authority or a file outside its paths.
package androidx.core.content;

import android.content.Context;
import android.net.Uri;
import java.io.File;
import java.io.IOException;
import org.lagoon.jnitest.Calls;

public final class FileProvider {
  public static final String AUTHORITY = "org.lagoon.test.fileprovider";

  private FileProvider() {}

  public static Uri getUriForFile(Context context, String authority, File file) throws IOException {
    Calls.add("FileProvider.getUriForFile(" + authority + ", " + file.getPath() + ")");
    if (!AUTHORITY.equals(authority)) {
      throw new IllegalArgumentException("Couldn't find meta-data for provider with authority " + authority);
    }
    String root = ((android.app.Activity) context).filesRoot().getCanonicalPath() + File.separator;
    String path = file.getCanonicalPath();
    if (!path.startsWith(root)) {
      throw new IllegalArgumentException("Failed to find configured root that contains " + path);
    }
    return new Uri("content://" + authority + "/files/" + path.substring(root.length()));
  }
}
