package com.applovin.mediation;

/** Notified of a rewarded ad's life, its video and its reward. */
public interface MaxRewardedAdListener extends MaxAdListener {
    void onRewardedVideoStarted(MaxAd ad);

    void onRewardedVideoCompleted(MaxAd ad);

    void onUserRewarded(MaxAd ad, MaxReward reward);
}
