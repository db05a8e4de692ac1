#!/usr/bin/env bash
# Writes corpus/patch/signed.bin: a throwaway Ed25519 public key followed by a patch file of module
# "game" signed with its private key, which is made here and dropped at the end (the fuzz target
# reads the key from the input, so no key of the game is involved).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
body='patch(1301, function(v) return v + 1 end)
patch(1336, function(sep) return "joined" .. tostring(sep) end)
patch(20002, function(id) if id > 2 then return id * 2 end return 0 end)
'
openssl genpkey -algorithm ed25519 -out "$work/key.pem"
openssl pkey -in "$work/key.pem" -pubout -outform DER | tail -c 32 > "$work/pub.bin"
{ printf 'BRPATCH1game\0'; printf '%s' "$body"; } > "$work/message.bin"
openssl pkeyutl -sign -inkey "$work/key.pem" -rawin -in "$work/message.bin" -out "$work/sig.bin"
mkdir -p corpus/patch
{ cat "$work/pub.bin"; printf 'BRPATCH1'; cat "$work/sig.bin"; printf '%s' "$body"; } > corpus/patch/signed.bin
