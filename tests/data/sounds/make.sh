#!/usr/bin/env bash
# Regenerates the small spoken test sounds and prints their length as sox measures it
# (needs espeak-ng, lame, sox and libsox-fmt-mp3). SoundTest.cpp holds the printed lengths.
#   apple.mp3         MPEG-2 layer III, 22050 Hz mono, CBR, no Info frame
#   banana_id3.mp3    the same kind behind an ID3v2.4 tag with padding
#   elephant_vbr.mp3  MPEG-1 layer III, 44100 Hz mono, VBR with a Xing frame and LAME extension
#   tap_stereo.mp3    MPEG-1 layer III, 32000 Hz stereo, CBR with an Info frame
set -euo pipefail
cd "$(dirname "$0")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
espeak-ng -w "$tmp/apple.wav" "apple"
espeak-ng -w "$tmp/banana.wav" "banana"
espeak-ng -w "$tmp/elephant.wav" "elephant and giraffe"
espeak-ng -w "$tmp/tap.wav" "tap"
lame --quiet "$tmp/apple.wav" apple.mp3
lame --quiet -t "$tmp/banana.wav" "$tmp/banana.mp3"
python3 - "$tmp/id3.bin" <<'PY'
import sys
def syncsafe(n): return bytes([(n >> 21) & 0x7f, (n >> 14) & 0x7f, (n >> 7) & 0x7f, n & 0x7f])
title = b'\x03banana'
body = b'TIT2' + syncsafe(len(title)) + b'\x00\x00' + title + b'\x00' * 64
open(sys.argv[1], 'wb').write(b'ID3\x04\x00\x00' + syncsafe(len(body)) + body)
PY
cat "$tmp/id3.bin" "$tmp/banana.mp3" > banana_id3.mp3
lame --quiet -V 6 --resample 44.1 "$tmp/elephant.wav" elephant_vbr.mp3
sox "$tmp/tap.wav" -c 2 "$tmp/tap2.wav"
lame --quiet -b 64 --resample 32 "$tmp/tap2.wav" tap_stereo.mp3
for f in apple.mp3 banana_id3.mp3 elephant_vbr.mp3 tap_stereo.mp3; do
  echo "$f $(stat -c %s "$f") bytes, $(soxi -D "$f") s"
done
