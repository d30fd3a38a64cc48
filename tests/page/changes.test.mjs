// Which pieces newer lines keep: lines are letters, one piece each.
import assert from "node:assert/strict";
import { test } from "node:test";
import { planCatchUp, planUpdate } from "../../src/view/page/changes.js";

const letters = text => [... text];

const updates = [
   { name: "nothing changed", before: "abcde", after: "abcde", plan: { kept: 5, keptAtEnd: 0 } },
   { name: "one changed", before: "abcde", after: "abXde", plan: { kept: 2, keptAtEnd: 2 } },
   { name: "one new at the end", before: "abc", after: "abcd", plan: { kept: 3, keptAtEnd: 0 } },
   { name: "one new in the middle", before: "abcd", after: "abXcd", plan: { kept: 2, keptAtEnd: 2 } },
   { name: "one removed", before: "abcd", after: "acd", plan: { kept: 1, keptAtEnd: 2 } },
   { name: "two swapped", before: "abcd", after: "bacd", plan: { kept: 0, keptAtEnd: 2 } },
   { name: "most changed", before: "abc", after: "xyc", plan: null },
   { name: "all new", before: "", after: "a", plan: null },
   { name: "all removed", before: "ab", after: "", plan: null },
   { name: "a dragged piece is made anew", before: "abcde", after: "abcde", dragged: [1], plan: { kept: 1, keptAtEnd: 3 } },
   { name: "stand-ins: few changed", before: "abcdefghij", after: "abcdefghiX", standIns: true, plan: { kept: 9, keptAtEnd: 0 } },
   { name: "stand-ins: more than an eighth changed", before: "abcdefghij", after: "abcdefghXY", standIns: true, plan: null },
   { name: "instances: more than an eighth changed", before: "abcdefghij", after: "abcdefghXY", plan: { kept: 8, keptAtEnd: 0 } },
   { name: "always: most changed", before: "abc", after: "xyc", always: true, plan: { kept: 0, keptAtEnd: 1 } },
   { name: "always: stand-ins, all new", before: "", after: "ab", standIns: true, always: true, plan: { kept: 0, keptAtEnd: 0 } },
];

for (const { name, before, after, dragged = [ ], standIns = false, always = false, plan } of updates)
{
   test (`update: ${name}`, () =>
   {
      assert .deepEqual (planUpdate (letters (before), letters (after), i => !dragged .includes (i), standIns, always), plan);
   });
}

const many = n => Array .from ({ length: n }, (_, i) => `piece ${i}`);

const catchUps = [
   { name: "nothing changed, more to come", shown: letters ("abc"), lines: letters ("abcd"), plan: { restyle: [ ], keep: 3 } },
   { name: "a few changed", shown: letters ("abcd"), lines: letters ("aXcYe"), plan: { restyle: [1, 3], keep: 4 } },
   { name: "two swapped", shown: letters ("abcd"), lines: letters ("bacd"), plan: { restyle: [0, 1], keep: 4 } },
   { name: "the lines got shorter", shown: letters ("abcd"), lines: letters ("abX"), plan: { restyle: [ ], keep: 2 } },
   { name: "more than a hundred changed", shown: many (150), lines: many (151) .slice (1), plan: { restyle: [ ], keep: 0 } },
   { name: "a hundred changed", shown: many (150), lines: [... many (100) .map (line => line + "!"), ... many (150) .slice (100)],
     plan: { restyle: [... many (100) .keys ()], keep: 150 } },
];

for (const { name, shown, lines, plan } of catchUps)
{
   test (`catch up: ${name}`, () =>
   {
      assert .deepEqual (planCatchUp (shown, lines), plan);
   });
}
