// The page reads the piece lines that modulino-scene (MODULINO_SCENE) writes as the editor saves,
// each to the values the program's own reading gives the same piece ("modulino-scene check").
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { lineValues, splitPieces } from "../../src/view/page/pieceLine.js";

const program = process .env .MODULINO_SCENE;

// Every shape, in sizes and places of whole numbers, tenths, hundredths and below zero,
// with controls shown and hidden.
const shapes  = ["krychle", "kvadr", "valec", "kuzel", "koule", "jehlan", "hranol"];
const numbers = ["1", "0.5", "1.25", "0.05", "12", "2.5"];
const places  = ["0", "-4.75", "-0.05", "7.5", "-12", "0.1"];

function sceneToRead ()
{
   const pieces = shapes .map ((shape, i) =>
   {
      const at = k => numbers [(i + k) % numbers .length];
      const place = k => places [(i + k) % places .length];

      return `Dilek { velikost ${at (0)} ${at (1)} ${at (2)} poloha ${place (0)} ${place (1)} ${place (2)} ` +
             `tvar "${shape}" povrch 0.${i + 1} 0.25 1.00 ovltransp ${i % 2} }`;
   });

   return ["#VRML V2.0 utf8", "Background { skyColor 0.8 0.8 1 }", ... pieces, ""] .join ("\n");
}

// The shape's name in the editor ("trojboký hranol") holds the line's keyword ("hranol").
function namesShape (name, keyword)
{
   return name .normalize ("NFD") .replace (/\p{M}/gu, "") .split (" ") .includes (keyword);
}

function assertSamePiece (values, [, shape, ...cells])
{
   const numbersOf = text => text .split (" ") .map (Number);

   assert .ok (namesShape (shape, JSON .parse (values .tvar)), `${shape} is ${values .tvar}`);
   assert .deepEqual (numbersOf (values .velikost), cells .slice (0, 3) .map (Number));
   assert .deepEqual (numbersOf (values .poloha), cells .slice (3, 6) .map (Number));
   assert .equal (values .ovltransp, cells [6] === "ANO" ? "0" : "1");
   assert .deepEqual (numbersOf (values .povrch), cells .slice (7, 10) .map (Number));
}

const writings = [
   { name: "the front-corner library", options: ["--library", "front"] },
   { name: "the back-corner library", options: ["--library", "back"] },
   { name: "controls hidden", options: ["--library", "front", "--hide-controls"] },
];

for (const { name, options } of writings)
{
   test (`pieces as written with ${name}`, { skip: !program && "MODULINO_SCENE names no modulino-scene" }, () =>
   {
      const folder = mkdtempSync (join (tmpdir (), "modulino-page-"));

      try
      {
         const input = join (folder, "input.wrl");
         const written = join (folder, "written.wrl");

         writeFileSync (input, sceneToRead ());
         execFileSync (program, ["rewrite", input, "-o", written, ... options]);

         const rows  = execFileSync (program, ["check", written], { encoding: "utf8" }) .trim () .split ("\n");
         const split = splitPieces (readFileSync (written, "latin1"));

         assert .equal (split .lines .length, shapes .length);
         assert .equal (rows .length, shapes .length);
         split .lines .forEach ((line, i) => assertSamePiece (lineValues (line), rows [i] .split ("\t")));
      }
      finally
      {
         rmSync (folder, { recursive: true, force: true });
      }
   });
}

const texts = [
   { name: "no pieces", text: "#VRML V2.0 utf8\nBackground { }\n", lines: 0 },
   { name: "CR LF and empty lines after", text: "head\r\nDilek { velikost 1 1 1 poloha 0 0 0 tvar \"koule\" povrch 1 1 1 ovltransp 0 }\r\n\r\n", lines: 1 },
   { name: "a piece line within the head", text: "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"koule\" povrch 1 1 1 ovltransp 0 }\nhead\n", lines: 0 },
   { name: "a quote in the shape", text: "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"ko\\\"ule\" povrch 1 1 1 ovltransp 0 }\n", lines: 0 },
   { name: "a missing field", text: "Dilek { velikost 1 1 1 poloha 0 0 tvar \"koule\" povrch 1 1 1 ovltransp 0 }\n", lines: 0 },
];

for (const { name, text, lines } of texts)
{
   test (`split: ${name}`, () =>
   {
      const split = splitPieces (text);

      assert .equal (split .lines .length, lines);
      assert .ok (split .lines .every (line => lineValues (line) !== null));
   });
}

test ("split: the head names how many empty lines end the file", () =>
{
   const piece = "Dilek { velikost 1 1 1 poloha 0 0 0 tvar \"koule\" povrch 1 1 1 ovltransp 0 }";

   assert .notEqual (splitPieces (`head\n${piece}\n`) .head, splitPieces (`head\n${piece}\n\n`) .head);
});
