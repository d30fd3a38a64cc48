// A piece line as the editor writes it; every other line of a file belongs to its head.

const number       = "[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?";
const triple       = `(${number} ${number} ${number})`;
const piecePattern = new RegExp (`^Dilek \\{ velikost ${triple} poloha ${triple} tvar ("[^"\\\\]*") povrch ${triple} ovltransp (${number}) \\}$`);

export const lineFields = ["velikost", "poloha", "tvar", "povrch", "ovltransp"];

// The line's fields as the text of their values; null for a line that is no piece line.
export function lineValues (line)
{
   const match = piecePattern .exec (line);

   return match && Object .fromEntries (lineFields .map ((name, i) => [name, match [i + 1]]));
}

// The file's text as its head and the piece lines that end it; head also counts the empty lines
// after the pieces, so that equal heads mean the same file but for its pieces.
export function splitPieces (text)
{
   const lines = text .split (/\r\n|\r|\n/);
   let end = lines .length;

   while (end > 0 && lines [end - 1] === "")
      -- end;

   let start = end;

   while (start > 0 && piecePattern .test (lines [start - 1]))
      -- start;

   const headText = lines .slice (0, start) .join ("\n");

   return {
      head: headText + "\n" + (lines .length - end),
      headText,
      lines: lines .slice (start, end),
   };
}

// Whether the head defines the pieces' prototype, from which the page can make them.
export function definesPieces (split)
{
   return /PROTO\s+Dilek\b/ .test (split .headText);
}
