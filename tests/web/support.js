// What the WebAssembly tests share: where the build put its files, the
// command they are compared with, and the fixture decks.
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const { execFileSync } = require('node:child_process');

const root = path.resolve(__dirname, '../..');
// tools/build-web.sh's OUT and the command's build, as tools/test-all.sh
// names them (or the defaults of a build by hand).
const webOut = process.env.ORV_WEB_OUT || path.join(root, 'build-web/out');
const command = process.env.ORV_COMMAND_PATH || path.join(root, 'build/orvindalmquessa');
const fixtures = path.join(root, 'tests/fixtures');

const fixtureDecks = fs
  .readdirSync(fixtures)
  .filter((name) => name.endsWith('.pptx'))
  .sort();

// The command's standard output for `args`, as bytes; its status may be 0
// or 2 (problems told), never a failure.
function commandOutput(args) {
  return execFileSync(command, args, { env: { ...process.env, LC_ALL: 'C.UTF-8' }, stdio: ['ignore', 'pipe', 'ignore'] });
}

function commandStatus(args) {
  try {
    execFileSync(command, args, { env: { ...process.env, LC_ALL: 'C.UTF-8' }, stdio: 'ignore' });
    return 0;
  } catch (e) {
    return e.status;
  }
}

module.exports = { root, webOut, command, fixtures, fixtureDecks, commandOutput, commandStatus };
