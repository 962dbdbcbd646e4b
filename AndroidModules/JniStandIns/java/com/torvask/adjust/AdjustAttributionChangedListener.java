package com.torvask.adjust;

/** The kit's attribution listener: the network of each attribution change. */
public interface AdjustAttributionChangedListener {
    void onAttributionChanged(String network);
}
