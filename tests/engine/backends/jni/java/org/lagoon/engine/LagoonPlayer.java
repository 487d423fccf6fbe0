// Stand-in for the engine's player class: it holds the activity the game runs in.
package org.lagoon.engine;

public final class LagoonPlayer {
  public static android.app.Activity currentActivity;

  private LagoonPlayer() {}
}
