package com.applovin.mediation;

/** Stand-in of the reward a rewarded ad grants: one coin. */
public class MaxReward {
    public MaxReward() {}

    public String getLabel() { return "coin"; }

    public int getAmount() { return 1; }
}
