# The README's example: the samples of a converted log, and of a log converted with --split, as
# numpy arrays, in volts and as a pandas table with seconds, whole or a slice at a time. After
# `make demo`, from the top of the clone, whose build/ it reads. It stands apart from the
# package's sources, as Python looks first in a script's own folder, where python/diffchunks
# would hide the built module.
#   PYTHONPATH=build/python /usr/bin/python3 python/examples/read_samples.py
from diffchunks import adata

# rate: the scans a second the device was set to, which the file does not hold (1 kHz, say)
samples = adata.read("build/samples/kestrel-8ch.adata", rate=1000)
print(samples.scan_count)
channel0 = samples.channel(0)  # the codes of channel 0, a numpy int16 array
print(channel0[:8])
print(samples.volts(0)[:8])  # the same samples in volts, read from their range's text ("0 10 V")

# A log converted with --split: all its files joined, whichever of them is named
recording = adata.read_recording("build/samples/tamsin16-long.2.adata")
for part in recording.parts:
    print(part.file_name, part.first_sample)

# The same recording opened lazily: an index in memory, and only the part that holds a slice read
lazy = adata.open_recording("build/samples/tamsin16-long.2.adata")
codes, ranges = lazy.channel(3)[-5:]  # the last five samples of channel 3
print(len(lazy.channel(3)), codes, ranges)
print(lazy.channel(3).volts(-5))  # the same five in volts

table = samples.to_dataframe(volts=True)  # the viewer's CSV columns, time and volts, with pandas
print(table.tail(3))
