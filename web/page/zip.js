// A ZIP archive of stored (uncompressed) entries with UTF-8 names, enough
// for a folder of notes files: they are small and the archive is made once,
// so compression would only cost time. Used in the page's worker.
'use strict';

(function (root) {
  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // MS-DOS date and time, local time as archivers show them; years before
  // 1980 cannot be written.
  function dosStamp(date) {
    const year = Math.max(date.getFullYear(), 1980);
    return {
      time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
      date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
    };
  }

  const UTF8_NAMES = 0x0800;
  const VERSION = 20;
  // Without ZIP64 records an archive holds at most this many entries and
  // offsets below 4 GiB, far beyond any batch of notes files.
  const MAX_ENTRIES = 0xffff;
  const MAX_OFFSET = 0xffffffff;

  class StoredZip {
    constructor(date = new Date()) {
      this.parts = [];
      this.central = [];
      this.offset = 0;
      this.stamp = dosStamp(date);
      this.encoder = new TextEncoder();
    }

    add(name, bytes) {
      const nameBytes = this.encoder.encode(name);
      const end = this.offset + 30 + nameBytes.length + bytes.length;
      if (this.central.length >= MAX_ENTRIES || end > MAX_OFFSET)
        throw new RangeError('too much for one ZIP archive');
      const crc = crc32(bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, VERSION, true);
      local.setUint16(6, UTF8_NAMES, true);
      local.setUint16(8, 0, true); // stored
      local.setUint16(10, this.stamp.time, true);
      local.setUint16(12, this.stamp.date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, bytes.length, true);
      local.setUint32(22, bytes.length, true);
      local.setUint16(26, nameBytes.length, true);
      local.setUint16(28, 0, true);

      const central = new DataView(new ArrayBuffer(46));
      central.setUint32(0, 0x02014b50, true);
      central.setUint16(4, VERSION, true);
      central.setUint16(6, VERSION, true);
      central.setUint16(8, UTF8_NAMES, true);
      central.setUint16(10, 0, true);
      central.setUint16(12, this.stamp.time, true);
      central.setUint16(14, this.stamp.date, true);
      central.setUint32(16, crc, true);
      central.setUint32(20, bytes.length, true);
      central.setUint32(24, bytes.length, true);
      central.setUint16(28, nameBytes.length, true);
      // extra, comment, disk, internal and external attributes stay 0
      central.setUint32(42, this.offset, true);

      this.parts.push(local, nameBytes, bytes);
      this.central.push(central, nameBytes);
      this.offset = end;
    }

    // The archive as a Blob: the entries' bytes are not copied again.
    finish() {
      let size = 0;
      for (const part of this.central) size += part.byteLength;
      const entries = this.central.length / 2;
      const end = new DataView(new ArrayBuffer(22));
      end.setUint32(0, 0x06054b50, true);
      end.setUint16(8, entries, true);
      end.setUint16(10, entries, true);
      end.setUint32(12, size, true);
      end.setUint32(16, this.offset, true);
      return new Blob([...this.parts, ...this.central, end], { type: 'application/zip' });
    }
  }

  root.OrvZip = { StoredZip, crc32 };
})(typeof self !== 'undefined' ? self : globalThis);
