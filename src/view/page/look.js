// The view's own nodes in the shown world, before its pieces and outside the file: the home
// viewpoint, first in the list and bound when a new scene starts, and the lights, grid and axes.
// The program shows the home viewpoint's description in the viewer's language.
import { browser } from "./browser.js";
import { homeView, piecesBox } from "./homeView.js";
import { isHidden } from "./hiding.js";
import { createScenery } from "./scenery.js";
import { bodyOf } from "./sceneGraph.js";

const homeDescription = "Celkový pohled";

let own       = null; // { scene, home, scenery, lines }
let homeFrame = null; // where the home camera stands until Home frames the scene anew
let origin    = [0, 0, 1]; // where the axes cross: the corner of a piece at 0 0 0

function placeHome (viewpoint, frame)
{
   viewpoint .position         = new X3D .SFVec3f (... frame .position);
   viewpoint .orientation      = new X3D .SFRotation (... frame .orientation);
   viewpoint .centerOfRotation = new X3D .SFVec3f (... frame .centerOfRotation);
}

// The box of the pieces the editor does not hide, which the home camera frames.
function unhiddenBox (lines)
{
   return piecesBox (lines .filter ((line, i) => !isHidden (i + 1)), origin);
}

// Puts the view's nodes into a new world before it is shown, so that the home viewpoint is the
// first one and bound at load. reframe: the home camera frames these pieces; otherwise it stays
// where it stood in the last world, so that a camera kept from there stays put.
export function addOwnNodes (scene, lines, reframe)
{
   const box = piecesBox (lines, origin);

   if (reframe || !homeFrame)
      homeFrame = homeView (unhiddenBox (lines));

   const home    = scene .createNode ("Viewpoint");
   const scenery = createScenery (X3D, browser, scene);

   home .description = homeDescription;
   placeHome (home, homeFrame);
   scenery .update (box, origin);
   scene .getRootNodes () .splice (0, 0, home .getValue (), scenery .node .getValue ());
   own = { scene, home, scenery, lines, fitted: JSON .stringify ([box, origin]) };
}

// The view's grid and axes hidden in the shown world, or shown again.
export function bareScenery (hidden)
{
   if (own ?.scene === browser .currentScene)
      own .scenery .bare (hidden);
}

// The corner of a piece: DILEK scales about it, so it is DILEK's centre.
function cornerOf (piece)
{
   const { dilek, matrix } = bodyOf (piece);
   const corner = matrix .multVecMatrix (dilek ._center .getValue () .copy ())
      .subtract (piece .getField ("poloha") .getValue ());

   return [corner .x, corner .y, corner .z];
}

// The grid and axes follow the pieces of the shown world.
export function fitOwnNodes (pieces, lines)
{
   if (own ?.scene !== browser .currentScene || own .lines === lines)
      return;

   try
   {
      if (pieces .length)
         origin = cornerOf (pieces [0]);
   }
   catch
   {
      // A library of its own without a body named DILEK: the axes stay where they were.
   }

   own .lines = lines;

   // A followed edit seldom moves the grid: nodes set anew, even to the same values, cost a frame.
   const box    = piecesBox (lines, origin);
   const fitted = JSON .stringify ([box, origin]);

   if (fitted !== own .fitted)
      own .scenery .update (box, origin);

   own .fitted = fitted;
}

// The home camera frames the pieces shown now, the user's moves of it undone.
export function home ()
{
   const layer = browser .getActiveLayer ();

   if (!layer || own ?.scene !== browser .currentScene)
      return;

   homeFrame = homeView (unhiddenBox (own .lines));
   placeHome (own .home, homeFrame);
   browser .bindViewpoint (layer, own .home .getValue ());
}

// Whether the viewpoint is the view's own home.
export function isHome (viewpoint)
{
   return Boolean (own) && viewpoint === own .home .getValue ();
}
