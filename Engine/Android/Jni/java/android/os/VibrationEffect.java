package android.os;

/** Stand-in of a vibration effect: a one-shot or a waveform of timings. */
public abstract class VibrationEffect {
    public static final int DEFAULT_AMPLITUDE = -1;

    private static final class Waveform extends VibrationEffect {
        Waveform(long[] timings, int[] amplitudes, int repeat) {
            if (timings == null) throw new NullPointerException("timings");
            if (amplitudes != null && amplitudes.length != timings.length)
                throw new IllegalArgumentException("timing and amplitude arrays must be of equal length");
            if (repeat < -1 || repeat >= timings.length) throw new IllegalArgumentException("repeat index out of range");
        }
    }

    VibrationEffect() {}

    public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
        if (milliseconds <= 0) throw new IllegalArgumentException("Timing must be positive");
        if (amplitude != DEFAULT_AMPLITUDE && (amplitude < 1 || amplitude > 255))
            throw new IllegalArgumentException("amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255 inclusive");
        return new Waveform(new long[] {milliseconds}, null, -1);
    }

    public static VibrationEffect createWaveform(long[] timings, int repeat) { return new Waveform(timings, null, repeat); }

    public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
        if (amplitudes == null) throw new NullPointerException("amplitudes");
        return new Waveform(timings, amplitudes, repeat);
    }
}
