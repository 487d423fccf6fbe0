// Stand-in: what an intent's extras may carry.
package android.os;

public interface Parcelable {}
