// The world the view last built whole from a file: its head, its piece lines and its pieces in
// file order (instances, which are root nodes, and stand-ins, which are drawn by their kinds),
// and the maker of its pieces.
import { browser } from "./browser.js";

let world = null; // { scene, head, lines, pieces, url }
let maker = null; // a PieceMaker, whose kinds stand for the stand-ins' kinds

export function setShownWorld (shown)
{
   world = shown;
}

// The shown world while it is the browser's, else null.
export function shownWorld ()
{
   return world ?.scene === browser .currentScene ? world : null;
}

// The piece lines of the world shown whole, in file order; null while none is.
export function shownLines ()
{
   return shownWorld () ?.lines ?? null;
}

export function pieceMaker ()
{
   return maker;
}

export function setPieceMaker (newMaker)
{
   maker = newMaker;
}

export function drawsStandIns ()
{
   return Boolean (maker ?.substituted);
}
