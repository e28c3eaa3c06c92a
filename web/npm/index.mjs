// The package as an ES module: the same functions and classes.
import orvindalmquessa from './index.js';

export const {
  read,
  text,
  notesFile,
  OrvError,
  NotADeckError,
  EncryptedDeckError,
  LegacyDeckError,
  DamagedDeckError,
  TooLargeError,
} = orvindalmquessa;
export default orvindalmquessa;
