// orvindalmquessa: a deck's speaker notes as the command gives them.

/** A deck: its path (read from disk) or its bytes. */
export type DeckSource = string | URL | Uint8Array | ArrayBuffer;

export interface ReadOptions {
  /** Leave hidden slides out (their positions stay theirs). */
  skipHidden?: boolean;
  /** The deck's name in the records and messages (default: the path, or "-" for bytes). */
  name?: string;
  /** The language of error messages and warnings. */
  language?: 'en' | 'ja';
}

/** One slide: an object of the command's --format=jsonl. */
export interface SlideRecord {
  deck: string;
  slide: number;
  slide_id: number | null;
  title: string | null;
  section: string | null;
  hidden: boolean;
  notes: string | null;
}

/** Something told about a deck that still gave notes. */
export interface Problem {
  kind: string;
  part: string | null;
  slide: number | null;
  message: string;
}

export interface NotesFileOptions extends ReadOptions {
  format?: 'text' | 'jsonl' | 'markdown';
  /** The text format's encoding. */
  encoding?: 'utf-8' | 'shift_jis';
}

/** The records of --format=jsonl; problems are issued as warnings. */
export function read(source: DeckSource, options?: ReadOptions): SlideRecord[];
/** The notes file's text, as the command writes it; problems are issued as warnings. */
export function text(source: DeckSource, options?: ReadOptions): string;
/** The notes file's bytes in any format, with the problems. */
export function notesFile(
  source: DeckSource,
  options?: NotesFileOptions,
): { bytes: Uint8Array; problems: Problem[] };

export type ErrorKind = 'not_a_deck' | 'encrypted' | 'legacy' | 'damaged' | 'too_large' | 'other';

/** A file that gives no notes; `message` is the command's reason. */
export class OrvError extends Error {
  readonly kind: ErrorKind;
  /** The deck's name. */
  readonly deck: string;
}
export class NotADeckError extends OrvError {}
export class EncryptedDeckError extends OrvError {}
export class LegacyDeckError extends OrvError {}
export class DamagedDeckError extends OrvError {}
export class TooLargeError extends OrvError {}

declare const orvindalmquessa: {
  read: typeof read;
  text: typeof text;
  notesFile: typeof notesFile;
  OrvError: typeof OrvError;
  NotADeckError: typeof NotADeckError;
  EncryptedDeckError: typeof EncryptedDeckError;
  LegacyDeckError: typeof LegacyDeckError;
  DamagedDeckError: typeof DamagedDeckError;
  TooLargeError: typeof TooLargeError;
};
export default orvindalmquessa;
