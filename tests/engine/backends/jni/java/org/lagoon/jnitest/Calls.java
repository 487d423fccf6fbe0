// Every call the stand-in Android classes receive, in order, for the JNI tests to read.
package org.lagoon.jnitest;

import java.util.ArrayList;
import java.util.List;

public final class Calls {
  private static final List<String> log = new ArrayList<>();

  private Calls() {}

  public static synchronized void add(String call) { log.add(call); }

  // The calls so far, forgetting them.
  public static synchronized String[] take() {
    String[] calls = log.toArray(new String[0]);
    log.clear();
    return calls;
  }
}
