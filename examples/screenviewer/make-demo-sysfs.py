#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes demo-sysfs/, a small Linux DRM sysfs tree (/sys/class/drm) of made-up monitors.

The screen viewer's demo mode points TESSELLON_DRM_ROOT at it, so that on a machine without
monitors the plug-in still reads real EDID blocks. Each connected connector "card0-NAME" has
`status`, `enabled` and an EDID 1.4 base block in `edid` with a valid checksum; the preferred
timing is the monitor's native mode. A monitor with HDR has a CTA-861 extension after it with
an HDR Static Metadata Data Block. Run it again after changing MONITORS.
"""

import os
import shutil

# name, manufacturer ID, product code, serial, model (13 characters at most), native mode
# (width, height, pixel clock in kHz, h blank, v blank), image size in mm, week, year, HDR.
MONITORS = [
    ("DP-1", "EIZ", 0x2701, 27001, "Demo 27 QHD", (2560, 1440, 241500, 160, 41), (597, 336), 12, 2022, True),
    ("HDMI-A-1", "PHL", 0x2403, 24003, "Demo 24 FHD", (1920, 1080, 148352, 280, 45), (527, 296), 30, 2021, False),
    ("DVI-D-1", "TSL", 0x1920, 1920, "Demo 24 WUXGA", (1920, 1200, 154000, 160, 35), (518, 324), 8, 2019, False),
]

# HDR Static Metadata Data Block (extended tag 6): SDR and PQ, desired content maximum code
# 115 (50 x 2^(115 / 32), 604 cd/m²), frame average 100 (436 cd/m²), minimum 40.
HDR_STATIC_METADATA = bytes([0xE6, 0x06, 0x05, 0x01, 115, 100, 40])
# Video Capability Data Block (extended tag 0): RGB quantization range selectable, IT formats
# and CE formats always underscanned.
VIDEO_CAPABILITY = bytes([0xE2, 0x00, 0x4A])
DISCONNECTED = ["HDMI-A-2"]


def manufacturer_id(letters):
    code = 0
    for letter in letters:
        code = code << 5 | (ord(letter) - 0x40)
    return code.to_bytes(2, "big")


def descriptor(tag, text):
    payload = text.encode("ascii")[:13]
    if len(payload) < 13:
        payload += b"\n" + b" " * (12 - len(payload))
    return bytes([0, 0, 0, tag, 0]) + payload


def range_limits():
    # 48-75 Hz vertical, 30-160 kHz horizontal, 250 MHz, no extra timing information.
    return bytes([0, 0, 0, 0xFD, 0, 48, 75, 30, 160, 25, 0x01, 0x0A]) + b" " * 6


def detailed_timing(width, height, clock_khz, hblank, vblank, size_mm):
    clock = clock_khz // 10
    hsync_offset, hsync_width, vsync_offset, vsync_width = 48, 32, 3, 5
    return bytes([
        clock & 0xFF, clock >> 8,
        width & 0xFF, hblank & 0xFF, (width >> 8) << 4 | hblank >> 8,
        height & 0xFF, vblank & 0xFF, (height >> 8) << 4 | vblank >> 8,
        hsync_offset, hsync_width, vsync_offset << 4 | vsync_width, 0,
        size_mm[0] & 0xFF, size_mm[1] & 0xFF, (size_mm[0] >> 8) << 4 | size_mm[1] >> 8,
        0, 0, 0x1E,  # no border; digital separate sync, both polarities positive
    ])


def cta_extension(data_blocks):
    # Revision 3; IT formats underscanned, as sinks normally show them.
    block = bytearray([0x02, 0x03, 4 + len(data_blocks), 0x80]) + data_blocks
    block += bytes(127 - len(block))
    block.append((-sum(block)) & 0xFF)
    assert len(block) == 128 and sum(block) % 256 == 0
    return bytes(block)


def edid(letters, product, serial, model, mode, size_mm, week, year, hdr):
    block = bytearray([0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00])
    block += manufacturer_id(letters)
    block += product.to_bytes(2, "little") + serial.to_bytes(4, "little")
    block += bytes([week, year - 1990, 1, 4])
    block += bytes([0xA5, size_mm[0] // 10, size_mm[1] // 10, 120, 0x3A])  # 8-bit DP, gamma 2.2
    block += bytes([0xEE, 0x95, 0xA3, 0x54, 0x4C, 0x99, 0x26, 0x0F, 0x50, 0x54])  # sRGB-like
    # A CTA-861 sink must offer 640x480 at 60 Hz; the others list no established timings.
    block += bytes([0x20 if hdr else 0, 0, 0])
    block += bytes([0x01, 0x01] * 8)  # no standard timings
    block += detailed_timing(*mode, size_mm)
    block += descriptor(0xFC, model)
    block += range_limits()
    block += descriptor(0xFF, "DEMO%06d" % serial)
    block += bytes([1 if hdr else 0])  # extension blocks
    block.append((-sum(block)) & 0xFF)
    assert len(block) == 128 and sum(block) % 256 == 0
    extension = cta_extension(VIDEO_CAPABILITY + HDR_STATIC_METADATA) if hdr else b""
    return bytes(block) + extension


def write(path, data):
    with open(path, "wb") as out:
        out.write(data)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo-sysfs")
    shutil.rmtree(root, ignore_errors=True)
    for name, letters, product, serial, model, mode, size_mm, week, year, hdr in MONITORS:
        directory = os.path.join(root, "card0-" + name)
        os.makedirs(directory)
        write(os.path.join(directory, "status"), b"connected\n")
        write(os.path.join(directory, "enabled"), b"enabled\n")
        write(os.path.join(directory, "edid"),
              edid(letters, product, serial, model, mode, size_mm, week, year, hdr))
    for name in DISCONNECTED:
        directory = os.path.join(root, "card0-" + name)
        os.makedirs(directory)
        write(os.path.join(directory, "status"), b"disconnected\n")
        write(os.path.join(directory, "enabled"), b"disabled\n")
        write(os.path.join(directory, "edid"), b"")


if __name__ == "__main__":
    main()
