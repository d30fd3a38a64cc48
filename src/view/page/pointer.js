// The pointer on the view: a click on a piece or where none is, and a selected piece slid over the
// surfaces, reported to the program with where the press was and the camera the page drew with;
// what the press landed on is found against the pieces' boxes (picking.js), and the program finds
// it again before it believes it. A stand-in becomes an instance where the pointer reaches its
// manipulators, which then move it in the view alone, as the scene's own sensors do.
import { browser } from "./browser.js";
import { report } from "./host.js";
import { makeInstances } from "./instances.js";
import { pressedAt, standInHit } from "./picking.js";
import * as placing from "./placing.js";
import { shownPieces } from "./sceneGraph.js";
import { reported } from "./screen.js";
import { frame } from "./selection.js";
import { drawsStandIns } from "./shownWorld.js";

// The stand-in whose manipulator X_ITE's pass found under the pointer becomes an instance, so that
// its sensors take the press; the instanced shape that was hit is drawn for all stand-ins of a
// kind, the one hit is the one whose shape holds the hit point.
function becomeInstance (at)
{
   if (!drawsStandIns () || !browser .touch (at .x, at .y))
      return;

   const found = standInHit (browser .getHit ());

   if (found && !found .tvar)
      makeInstances ([shownPieces () .indexOf (found .record) + 1]);
}

// Only what the user did counts: an event a script made and dispatched is not trusted.
function trusted (handler)
{
   return event => event .isTrusted ? handler (event) : undefined;
}

function pointOf (event, canvas)
{
   const rect = canvas .getBoundingClientRect ();

   return [event .clientX - rect .left, event .clientY - rect .top];
}

// A click is a press and a release without moving. The listeners are in place before any scene
// runs.
export function followPointer (canvas)
{
   let press = null;

   canvas .addEventListener ("pointerdown", trusted (event =>
   {
      press = event .button === 0 ? { point: pointOf (event, canvas), ... pressedAt (pointOf (event, canvas)) } : null;

      if (!press)
         return;

      becomeInstance (browser .getPointerFromEvent (event));

      // A selected piece pressed on its body slides over the surfaces instead of turning the
      // camera.
      placing .press (event, press .piece);
   }),
   true);

   // A stand-in's manipulator under the pointer becomes an instance, whose sensors the next move
   // finds, as X_ITE shows them.
   canvas .addEventListener ("pointermove", trusted (event =>
   {
      if (!event .buttons)
         becomeInstance (browser .getPointerFromEvent (event));

      placing .move (event, pointOf (event, canvas));
   }),
   true);

   canvas .addEventListener ("pointerleave", trusted (() => placing .leave ()));

   canvas .addEventListener ("pointerup", trusted (event =>
   {
      const pressed = press;
      const point   = pointOf (event, canvas);
      const moved   = pressed && Math .hypot (point [0] - pressed .point [0], point [1] - pressed .point [1]) > 2;
      const slid    = placing .release (point, moved);

      press = null;

      if (!pressed ?.camera || event .button !== 0)
         return;

      const at     = pressed .point;
      const camera = reported (pressed .camera);

      if (slid)
         report ("slid", { piece: slid .piece, move: slid .move, exact: true, at, camera });
      else if (!moved && pressed .piece)
         report ("picked", { piece: pressed .piece, ctrl: event .ctrlKey, shift: event .shiftKey, at, camera });
      else if (!moved)
         report ("sky", { at, camera }); // nothing stays selected
   }),
   true);

   window .addEventListener ("keydown", trusted (event =>
   {
      if (event .key .toLowerCase () === "f" && !event .ctrlKey && !event .altKey && !event .metaKey)
         frame ();
   }),
   true);
}
