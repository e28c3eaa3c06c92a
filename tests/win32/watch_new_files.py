#!/usr/bin/env python3
"""Lists every file made in the given folders (not below them) while it runs.

watch_new_files.py READY_FILE DIR...

Writes READY_FILE once the folders are watched, then prints "DIR/NAME" for
each file created or moved into one of them, until it is ended (SIGTERM).
The kernel reports every one, however briefly it lived: a temporary file
renamed away a moment later is listed too, which no look at the folder
afterwards could tell.
"""
import ctypes
import os
import select
import signal
import struct
import sys

IN_CREATE = 0x100
IN_MOVED_TO = 0x80
EVENT_HEADER = struct.Struct('iIII')


def main():
    ready_file, folders = sys.argv[1], sys.argv[2:]
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init()
    if fd < 0:
        sys.exit('inotify_init: ' + os.strerror(ctypes.get_errno()))
    watched = {}
    for folder in folders:
        wd = libc.inotify_add_watch(fd, os.fsencode(folder), IN_CREATE | IN_MOVED_TO)
        if wd < 0:
            sys.exit(f'{folder}: ' + os.strerror(ctypes.get_errno()))
        watched[wd] = folder
    stop_r, stop_w = os.pipe()
    signal.signal(signal.SIGTERM, lambda *_: os.write(stop_w, b'x'))
    open(ready_file, 'w').close()
    stopping = False
    while True:
        readable, _, _ = select.select([fd, stop_r], [], [], 0 if stopping else None)
        if fd not in readable:
            if stopping or stop_r not in readable:
                break
            stopping = True  # read what is still queued, then end
            continue
        data = os.read(fd, 65536)
        offset = 0
        while offset < len(data):
            wd, _, _, length = EVENT_HEADER.unpack_from(data, offset)
            offset += EVENT_HEADER.size
            name = data[offset:offset + length].rstrip(b'\0')
            offset += length
            print(f'{watched[wd]}/{os.fsdecode(name)}', flush=True)


if __name__ == '__main__':
    main()
